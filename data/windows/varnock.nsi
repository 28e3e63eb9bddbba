; Varnock's installer for 64-bit Windows: for the user who runs it alone, so it needs no
; administrator, into the user's own programs folder, with a Start-menu entry and an uninstaller
; that Windows lists under the user's installed programs. cmake/windows_package.cmake runs
; makensis on it with VERSION, VERSION_NUMBERS (four numbers), FILES (the list of files to
; install, made by the build), ICON, FINISH_PICTURE and OUTFILE defined.
Unicode true
; A 32-bit installer, makensis's default, starts on a 64-bit Windows but would be redirected
; into the 32-bit registry and folders.
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnock"
!define UNINSTALLER "Uninstall Varnock.exe"

Name "Varnock"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Varnock"
; A new version goes where the last one is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Varnock ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${FINISH_PICTURE}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!ifdef DESKTOP_PROGRAM
    !define MUI_FINISHPAGE_RUN "$INSTDIR\${DESKTOP_PROGRAM}"
    !insertmacro MUI_PAGE_FINISH
!endif
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the default; the installer speaks the user's language where it has it.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

VIProductVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Varnock"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Varnock installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "The Varnock developers"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" \
    "Copyright (c) 2026 The Varnock developers, MIT License"

Section
    SetOutPath "$INSTDIR"
    !insertmacro INSTALL_FILES
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    !ifdef DESKTOP_PROGRAM
        CreateShortcut "$SMPROGRAMS\Varnock.lnk" "$INSTDIR\${DESKTOP_PROGRAM}"
        WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${DESKTOP_PROGRAM},0"
    !endif
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Varnock"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Varnock developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there goes: a folder chosen by the user may hold files of their own,
; and then it stays.
Section "Uninstall"
    !insertmacro REMOVE_FILES
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    !ifdef DESKTOP_PROGRAM
        Delete "$SMPROGRAMS\Varnock.lnk"
    !endif
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
