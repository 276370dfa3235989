; The Windows installer of Tarvel, made by build.sh:
;   makensis -DVERSION=1.5.0 -DSTAGE=<installed folder's files> -DOUTFILE=<setup.exe> tarvel.nsi
; Silent: Tarvel-<version>-setup.exe /S [/D=C:\folder]; the uninstaller: uninstall.exe /S.
; The 64-bit stub: Debian's 64-bit Wine alone runs it, and the program is 64-bit anyway.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"

!ifndef STAGE | VERSION | OUTFILE
  !error "pass -DSTAGE, -DVERSION and -DOUTFILE"
!endif
!define APP "Tarvel"
!define TITLE "Tarvel — справочник финансовых показателей"
!define KEY "Software\Quorvane\Tarvel"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvel"

Name "Tarvel ${VERSION}"
Caption "Установка Tarvel ${VERSION}"
UninstallCaption "Удаление Tarvel"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tarvel"
InstallDirRegKey HKLM "${KEY}" "InstallDir"
RequestExecutionLevel admin
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "Tarvel"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка Tarvel"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "CompanyName" "Quorvane"
VIAddVersionKey /LANG=1049 "LegalCopyright" "Quorvane"

!define MUI_FINISHPAGE_RUN "$INSTDIR\tarvel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Запустить Tarvel"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section "Tarvel"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  ; A database the program has changed in place (an install into a folder the user may write to) is the user's:
  ; a new version does not overwrite it.
  CreateDirectory "$INSTDIR\data"
  SetOverwrite ifnewer
  File "/oname=data\main.db" "${STAGE}/data/main.db"
  SetOverwrite on
  File /r /x main.db "${STAGE}/*"
  ; The shipped database's time, by which the uninstaller knows it unchanged.
  GetFileTime "$INSTDIR\data\main.db" $0 $1
  WriteRegDWORD HKLM "${KEY}" "DatabaseTimeHigh" $0
  WriteRegDWORD HKLM "${KEY}" "DatabaseTimeLow" $1
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayName" "Tarvel"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTKEY}" "Publisher" "Quorvane"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\tarvel.exe"
  WriteRegStr HKLM "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTKEY}" "NoRepair" 1
  CreateDirectory "$SMPROGRAMS\Tarvel"
  CreateShortcut "$SMPROGRAMS\Tarvel\Tarvel.lnk" "$INSTDIR\tarvel.exe" "" "$INSTDIR\tarvel.exe" 0 SW_SHOWNORMAL \
    "" "${TITLE}"
  CreateShortcut "$SMPROGRAMS\Tarvel\Справка Tarvel.lnk" "$INSTDIR\Vendrick.chm"
  CreateShortcut "$SMPROGRAMS\Tarvel\Удалить Tarvel.lnk" "$INSTDIR\uninstall.exe"
SectionEnd

; Removes what the installer put there, file by file: the user's copy of the database in %LOCALAPPDATA%\Tarvel
; and the settings are the user's and stay, and so does data\main.db when the program has changed it in place.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Tarvel\Tarvel.lnk"
  Delete "$SMPROGRAMS\Tarvel\Справка Tarvel.lnk"
  Delete "$SMPROGRAMS\Tarvel\Удалить Tarvel.lnk"
  RMDir "$SMPROGRAMS\Tarvel"
  ReadRegDWORD $2 HKLM "${KEY}" "DatabaseTimeHigh"
  ReadRegDWORD $3 HKLM "${KEY}" "DatabaseTimeLow"
  ClearErrors
  GetFileTime "$INSTDIR\data\main.db" $0 $1
  ${If} $0 == $2
  ${AndIf} $1 == $3
    Delete "$INSTDIR\data\main.db"
  ${ElseIfNot} ${Errors}
    DetailPrint "База данных $INSTDIR\data\main.db изменена и оставлена."
  ${EndIf}
  Delete "$INSTDIR\data\district-rates.csv"
  RMDir "$INSTDIR\data"
  Delete "$INSTDIR\*.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\Vendrick.chm"
  RMDir /r "$INSTDIR\plugins"
  RMDir /r "$INSTDIR\translations"
  RMDir /r "$INSTDIR\help"
  RMDir /r "$INSTDIR\skins"
  RMDir /r "$INSTDIR\Lang"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTKEY}"
  DeleteRegKey HKLM "${KEY}"
SectionEnd
