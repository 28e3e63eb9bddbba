#include "desktop/win32/folder_list_view.h"

#include "desktop/shared/folder_list_texts.h"
#include "desktop/win32/wide_strings.h"

#include <algorithm>
#include <array>
#include <commctrl.h>
#include <vector>

namespace varnock::win32 {

namespace {

constexpr UINT_PTR DROP_FORWARDING_SUBCLASS = 1;
constexpr UINT TICKED_STATE = INDEXTOSTATEIMAGEMASK(2);
constexpr UINT UNTICKED_STATE = INDEXTOSTATEIMAGEMASK(1);

LRESULT CALLBACK forwardDrops(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
    if (message == WM_DROPFILES)
        return SendMessageW(GetParent(list), WM_DROPFILES, wParam, reinterpret_cast<LPARAM>(list));
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(list, forwardDrops, DROP_FORWARDING_SUBCLASS);
    return DefSubclassProc(list, message, wParam, lParam);
}

void insertColumn(HWND list, int index, const std::wstring& text, int width) {
    LVCOLUMNW column {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = width;
    column.pszText = const_cast<wchar_t*>(text.c_str());
    column.iSubItem = index;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&column));
}

void setCellText(HWND list, int index, int column, const std::string& text) {
    std::wstring wideText = wide(text);
    LVITEMW item {};
    item.iSubItem = column;
    item.pszText = wideText.data();
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
}

} // namespace

FolderListView::FolderListView(HWND parent, int id, ListId list, int folderColumnWidth,
                               DpiScale scale) {
    m_list = CreateWindowExW(WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES, WC_LISTVIEWW, L"",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LVS_REPORT |
                                 LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                             0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                             nullptr);
    SetWindowSubclass(m_list, forwardDrops, DROP_FORWARDING_SUBCLASS, 0);
    const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES;
    SendMessageW(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    for (int column = 0; column < FOLDER_COLUMN_COUNT; ++column) {
        insertColumn(m_list, column, wide(folderColumnTitle(list, column)),
                     column == FOLDER_COLUMN ? folderColumnWidth : scale.pixels(DATE_COLUMN_WIDTH));
    }
}

int FolderListView::rowCount() const {
    return static_cast<int>(SendMessageW(m_list, LVM_GETITEMCOUNT, 0, 0));
}

std::wstring FolderListView::cellText(int index, int column) const {
    // A long path needs more than MAX_PATH; grow until the text fits.
    std::vector<wchar_t> buffer(512);
    for (;;) {
        LVITEMW item {};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        const auto length = static_cast<std::size_t>(SendMessageW(
            m_list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
        if (length + 1 < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

FolderListRow FolderListView::row(int index) const {
    const auto state = static_cast<UINT>(
        SendMessageW(m_list, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_STATEIMAGEMASK));
    return FolderListRow { utf8(cellText(index, 0)), state == TICKED_STATE,
                           utf8(cellText(index, 1)), utf8(cellText(index, 2)) };
}

std::optional<int> FolderListView::findFolder(const std::string& folder) const {
    const std::wstring text = wide(folder);
    LVFINDINFOW find {};
    find.flags = LVFI_STRING;
    find.psz = text.c_str();
    const auto found = static_cast<int>(SendMessageW(m_list, LVM_FINDITEMW, static_cast<WPARAM>(-1),
                                                     reinterpret_cast<LPARAM>(&find)));
    if (found < 0)
        return std::nullopt;
    return found;
}

std::optional<int> FolderListView::addRow(const FolderListRow& row, RowSelection selection) {
    if (findFolder(row.folder))
        return std::nullopt;
    return appendRow(row, selection);
}

std::optional<int> FolderListView::appendRow(const FolderListRow& row, RowSelection selection) {
    std::wstring folder = wide(row.folder);
    LVITEMW item {};
    item.mask = LVIF_TEXT;
    item.iItem = rowCount();
    item.pszText = folder.data();
    const auto index =
        static_cast<int>(SendMessageW(m_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (index < 0)
        return std::nullopt;
    LVITEMW state {};
    state.stateMask = LVIS_STATEIMAGEMASK |
                      (selection == RowSelection::Select ? LVIS_SELECTED | LVIS_FOCUSED : 0);
    state.state = (row.ticked ? TICKED_STATE : UNTICKED_STATE) | LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&state));
    setDates(index, row.modifiedText, row.createdText);
    return index;
}

void FolderListView::setDates(int index, const std::string& modifiedText,
                              const std::string& createdText) {
    setCellText(m_list, index, 1, modifiedText);
    setCellText(m_list, index, 2, createdText);
}

void FolderListView::removeRow(int index) {
    SendMessageW(m_list, LVM_DELETEITEM, static_cast<WPARAM>(index), 0);
}

void FolderListView::removeAllRows() {
    SendMessageW(m_list, LVM_DELETEALLITEMS, 0, 0);
}

std::optional<int> FolderListView::selectedRow() const {
    const auto found = static_cast<int>(
        SendMessageW(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (found < 0)
        return std::nullopt;
    return found;
}

std::optional<int> FolderListView::commandRow() const {
    if (rowCount() == 1)
        return 0;
    return selectedRow();
}

void FolderListView::sortByColumn(int column, int direction) {
    // The rows are read out, ordered and written back: a list view's own sort compares through a
    // callback that would have to read every text again for each comparison.
    std::vector<FolderListRow> rows;
    for (int index = 0; index < rowCount(); ++index)
        rows.push_back(row(index));
    const auto key = [column](const FolderListRow& row) -> const std::string& {
        return column == 0 ? row.folder : column == 1 ? row.modifiedText : row.createdText;
    };
    std::ranges::stable_sort(rows, [&](const FolderListRow& left, const FolderListRow& right) {
        return direction > 0 ? key(left) < key(right) : key(right) < key(left);
    });
    const std::optional<int> selected = selectedRow();
    const std::string selectedFolder = selected ? row(*selected).folder : std::string();
    removeAllRows();
    for (const FolderListRow& sorted : rows) {
        const RowSelection selection =
            selected && sorted.folder == selectedFolder ? RowSelection::Select : RowSelection::Keep;
        appendRow(sorted, selection);
    }
}

} // namespace varnock::win32
