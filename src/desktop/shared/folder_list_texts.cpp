#include "desktop/shared/folder_list_texts.h"

#include "platform/text_format.h"
#include "texts/translation.h"

#include <array>

namespace varnock {

namespace {

struct ColumnTitle {
    const char* listA;
    const char* listB;
};

constexpr std::array<ColumnTitle, FOLDER_COLUMN_COUNT> COLUMN_TITLES { {
    { translatable("[use] Group　A"), translatable("[use] Group　B") },
    { translatable("更新日"), translatable("更新日") },
    { translatable("作成日"), translatable("作成日") },
} };

} // namespace

std::string folderColumnTitle(ListId list, int column) {
    if (column < 0 || column >= FOLDER_COLUMN_COUNT)
        return {};
    const ColumnTitle& title = COLUMN_TITLES[static_cast<std::size_t>(column)];
    return translated(list == ListId::A ? title.listA : title.listB);
}

std::string folderBrowserTitle() {
    return translated("フォルダの選択");
}

std::string addRefusedText() {
    return translated("Thread実行中のため追加できません。先に「中止」を押してください。");
}

std::string trashRefusedText(const std::string& folder) {
    return formatText(translated("ごみ箱のフォルダは検索しないため追加できません: %s"),
                      folder.c_str());
}

} // namespace varnock
