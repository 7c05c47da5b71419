; The setup program: installs the workbench add-ons for the current user, without
; administrator rights, registers their automation servers under the user's own classes
; and adds an uninstaller with an entry in the user's installed-programs list.
;
; Built by the build (installer/CMakeLists.txt), which defines:
;   PD_VERSION       x.y.z, the project's version
;   PD_DELIVERABLES  the generated list of files and servers (deliverables.nsh)
;   PD_OUTFILE       where setup.exe goes
;
; Command line: /S installs silently; /D=FOLDER (last, unquoted) picks the folder.
; The uninstaller takes /S too, and /PURGE to also delete the account folders that
; WebDesk keeps beside its DLL (kept by default: they hold the user's data).
; Exit codes: 0 done, 2 the folder holds other files, 3 a server did not register.

Unicode true
; setup.exe is the name people look for; Windows may apply its installer compatibility
; shims to a program of that name, which makensis warns about.
!pragma warning disable 9000
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define PD_NAME "ParcelDesk"
!define PD_DISPLAY_NAME "ParcelDesk workbench add-ons"
!define PD_PUBLISHER "Lanvo"
!define PD_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PD_NAME}"
!define PD_UNINSTALLER "uninstall.exe"

Name "${PD_DISPLAY_NAME}"
OutFile "${PD_OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PD_NAME}"
; An upgrade goes where the last installation went.
InstallDirRegKey HKCU "${PD_UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${PD_VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PD_DISPLAY_NAME}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PD_DISPLAY_NAME} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PD_PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) ${PD_PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileVersion" "${PD_VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductVersion" "${PD_VERSION}.0"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include user_classes.nsh
!include "${PD_DELIVERABLES}"

!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Sets $0 to 1 when $INSTDIR may take the installation: it does not exist yet, is empty,
; or is the installation recorded for this user. The uninstaller may delete the folder
; with everything in it (/PURGE), so it must never be a folder of other files.
Function CheckFolder
  Push $1
  Push $2
  StrCpy $0 1
  ReadRegStr $1 HKCU "${PD_UNINSTALL_KEY}" "InstallLocation"
  ${If} ${FileExists} "$INSTDIR\*"
  ${AndIf} $1 != $INSTDIR
    FindFirst $1 $2 "$INSTDIR\*"
    ${DoUntil} $2 == ""
      ${If} $2 != "."
      ${AndIf} $2 != ".."
        StrCpy $0 0
        ${ExitDo}
      ${EndIf}
      FindNext $1 $2
    ${Loop}
    FindClose $1
  ${EndIf}
  Pop $2
  Pop $1
FunctionEnd

!define PD_FOLDER_IN_USE "$INSTDIR holds other files. Choose an empty folder or the folder of an earlier installation."

Function .onInit
  ; /D sets the folder before this runs; the directory page is not shown in silent mode.
  ${If} ${Silent}
    Push $0
    Call CheckFolder
    ${If} $0 != 1
      SetErrorLevel 2
      Quit
    ${EndIf}
    Pop $0
  ${EndIf}
FunctionEnd

Function DirectoryLeave
  Push $0
  Call CheckFolder
  ${If} $0 != 1
    Pop $0
    MessageBox MB_ICONEXCLAMATION "${PD_FOLDER_IN_USE}"
    Abort
  ${EndIf}
  Pop $0
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  SetOverwrite on
  AllowSkipFiles off
  !insertmacro PdInstallFiles
  ; The uninstaller and its entry come before the servers register, so an installation
  ; that stops on a server can still be removed from the installed-programs list.
  WriteUninstaller "$INSTDIR\${PD_UNINSTALLER}"
  WriteRegStr HKCU "${PD_UNINSTALL_KEY}" "DisplayName" "${PD_DISPLAY_NAME}"
  WriteRegStr HKCU "${PD_UNINSTALL_KEY}" "DisplayVersion" "${PD_VERSION}"
  WriteRegStr HKCU "${PD_UNINSTALL_KEY}" "Publisher" "${PD_PUBLISHER}"
  WriteRegStr HKCU "${PD_UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${PD_UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${PD_UNINSTALLER}"'
  WriteRegStr HKCU "${PD_UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${PD_UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${PD_UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${PD_UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${PD_UNINSTALL_KEY}" "EstimatedSize" "$0"

  !insertmacro PdRegisterServers
SectionEnd

Section "Uninstall"
  !insertmacro PdUnregisterServers "un."
  !insertmacro PdRemoveFiles
  Delete "$INSTDIR\${PD_UNINSTALLER}"
  DeleteRegKey HKCU "${PD_UNINSTALL_KEY}"

  ; What is left are the account folders. They hold the user's data: they go only when
  ; the user asks.
  RMDir "$INSTDIR"
  ${If} ${FileExists} "$INSTDIR\*"
    ${GetOptions} $CMDLINE "/PURGE" $0
    ${IfNot} ${Errors}
      RMDir /r "$INSTDIR"
    ${ElseIfNot} ${Silent}
      MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
          "$INSTDIR still holds the account folders. Delete them too?" IDNO +2
      RMDir /r "$INSTDIR"
    ${EndIf}
  ${EndIf}
SectionEnd
