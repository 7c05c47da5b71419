; The setup program: installs the workbench add-ons for the current user, without
; administrator rights, registers their automation servers under the user's own classes
; and adds an uninstaller with an entry in the user's installed-programs list.
;
; Built by the build (installer/CMakeLists.txt), which defines:
;   PD_VERSION       x.y.z, the project's version
;   PD_DELIVERABLES  the generated list of files and servers (deliverables.nsh)
;   PD_OUTFILE       where setup.exe goes
;
; One installation per user: setup upgrades the recorded installation in its folder and
; refuses another folder while that one exists.
;
; Command line: /S installs silently; /D=FOLDER (last, unquoted) picks the folder;
; /SERVICE=host[:port] sets the service address in the user's settings (empty: the
; built-in one); /FORCE installs over a newer version.
; The uninstaller takes /S too, and /PURGE to also delete the account folders that
; WebDesk keeps beside its DLL (kept by default: they hold the user's data).

Unicode true
; setup.exe is the name people look for; Windows may apply its installer compatibility
; shims to a program of that name, which makensis warns about.
!pragma warning disable 9000
!ifdef PD_UNCOMPRESSED
  ; Test builds of the same script: faster to make, the same behaviour.
  SetCompress off
!else
  SetCompressor /SOLID lzma
!endif
RequestExecutionLevel user
ManifestDPIAware true

!define PD_NAME "ParcelDesk"
!define PD_DISPLAY_NAME "ParcelDesk workbench add-ons"
!define PD_PUBLISHER "Lanvo"
!define PD_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PD_NAME}"
!define PD_SETTINGS_KEY "Software\${PD_NAME}"
!define PD_UNINSTALLER "uninstall.exe"
; Left by the uninstaller beside the account folders it keeps: the folder is still ours.
!define PD_KEPT_MARKER "ParcelDesk account folders.txt"

; Exit codes (besides 0 done, 1 cancelled by the user), listed in the README.
!define PD_EXIT_FOREIGN_FOLDER 2
!define PD_EXIT_NOT_REGISTERED 3
!define PD_EXIT_INSTALLED_ELSEWHERE 4
!define PD_EXIT_NEWER_INSTALLED 5
!define PD_EXIT_FILES_IN_USE 6
!define PD_EXIT_BAD_SERVICE 7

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
!include WordFunc.nsh
!include user_classes.nsh
!include "${PD_DELIVERABLES}"
!include files_in_use.nsh
!include service_address.nsh

!define MUI_PAGE_CUSTOMFUNCTION_PRE DirectoryPre
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var PdRecordedFolder  ; the folder of this user's installation; empty when there is none
Var PdService         ; the /SERVICE address; "-" when not given

; Sets $PdRecordedFolder from the install record, when its folder still holds our
; uninstaller (a record whose folder was deleted by hand holds nothing back).
Function ReadRecord
  ReadRegStr $PdRecordedFolder HKCU "${PD_UNINSTALL_KEY}" "InstallLocation"
  ${If} $PdRecordedFolder != ""
    ${IfNot} ${FileExists} "$PdRecordedFolder\${PD_UNINSTALLER}"
      StrCpy $PdRecordedFolder ""
    ${Else}
      GetFullPathName $PdRecordedFolder $PdRecordedFolder
    ${EndIf}
  ${EndIf}
FunctionEnd

; Sets $0 to 0 when $INSTDIR may take the installation, else to the exit code that says
; why not. It may when it is this user's installation, or when no installation exists
; and the folder is new, empty, or holds only account folders that our uninstaller kept
; (with its marker). The uninstaller may delete the folder with everything in it
; (/PURGE), so it must never be a folder of other files.
Function CheckFolder
  Push $1
  Push $2
  Push $3
  Push $4
  StrCpy $0 0
  GetFullPathName $3 $INSTDIR
  ${If} $3 == ""
    StrCpy $3 $INSTDIR
  ${EndIf}
  ${If} $PdRecordedFolder != ""
    ${If} $PdRecordedFolder != $3
      StrCpy $0 ${PD_EXIT_INSTALLED_ELSEWHERE}
    ${EndIf}
  ${ElseIf} ${FileExists} "$INSTDIR\*"
    StrCpy $4 0  ; 1: the marker seen; 2: a folder seen, no marker yet
    FindFirst $1 $2 "$INSTDIR\*"
    ${DoUntil} $2 == ""
      ${If} $2 == "${PD_KEPT_MARKER}"
        StrCpy $4 1
      ${ElseIf} $2 != "."
      ${AndIf} $2 != ".."
      ${AndIfNot} ${FileExists} "$INSTDIR\$2\*"
        StrCpy $0 ${PD_EXIT_FOREIGN_FOLDER}
      ${ElseIf} $2 != "."
      ${AndIf} $2 != ".."
        ; A folder: ours only beside the marker.
        ${If} $4 == 0
          StrCpy $4 2
        ${EndIf}
      ${EndIf}
      FindNext $1 $2
    ${Loop}
    FindClose $1
    ${If} $4 == 2
      StrCpy $0 ${PD_EXIT_FOREIGN_FOLDER}
    ${EndIf}
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

!define PD_FOLDER_IN_USE "$INSTDIR holds other files. Choose an empty folder."
!define PD_INSTALLED_ELSEWHERE "${PD_DISPLAY_NAME} is already installed in $PdRecordedFolder. \
    Setup upgrades it there; to install into another folder, uninstall it first."

; Sets $PdService to the value of /SERVICE=, "-" when it is not given. Read by hand: the
; usual option reader ends a value at a slash, which would cut a bad address short.
Function ReadServiceOption
  Push $0
  Push $1
  ClearErrors
  ${WordFind} $CMDLINE "/SERVICE=" "E+1{" $0
  ${If} ${Errors}
    StrCpy $PdService "-"
  ${Else}
    ; In quotes the value ends at the closing quote, else at the next space.
    StrCpy $0 $0 1 -1
    ${WordFind} $CMDLINE "/SERVICE=" "+1}" $1
    ${If} $0 == '"'
      ${WordFind} $1 '"' "+1{" $PdService
    ${Else}
      ${WordFind} $1 " " "+1{" $PdService
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

Function .onInit
  Push $0
  Push $1
  Call ReadRecord

  Call ReadServiceOption
  ${If} $PdService != ""
  ${AndIf} $PdService != "-"
    StrCpy $0 $PdService
    Call ValidServiceAddress
    ${If} $0 != 1
      MessageBox MB_ICONSTOP '"$PdService" is not a service address: give host or host:port \
          (letters, digits, hyphens and dots; a port from 1 to 65535).' /SD IDOK
      SetErrorLevel ${PD_EXIT_BAD_SERVICE}
      Quit
    ${EndIf}
  ${EndIf}

  ; An older setup does not replace a newer installation unless told to.
  ReadRegStr $0 HKCU "${PD_UNINSTALL_KEY}" "DisplayVersion"
  ${If} $PdRecordedFolder != ""
  ${AndIf} $0 != ""
    ${VersionCompare} "${PD_VERSION}" $0 $1
    ${If} $1 == 2
      ${GetOptions} $CMDLINE "/FORCE" $1
      ${If} ${Errors}
        MessageBox MB_ICONSTOP "Version $0 of ${PD_DISPLAY_NAME} is installed, newer than this \
            setup's ${PD_VERSION}. Run setup with /FORCE to install the older version anyway." /SD IDOK
        SetErrorLevel ${PD_EXIT_NEWER_INSTALLED}
        Quit
      ${EndIf}
    ${EndIf}
  ${EndIf}

  ; /D sets the folder before this runs; the directory page is not shown in silent mode.
  ${If} ${Silent}
    Call CheckFolder
    ${If} $0 <> 0
      SetErrorLevel $0
      Quit
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; An upgrade goes into the installation's folder: there is nothing to choose.
Function DirectoryPre
  ${If} $PdRecordedFolder != ""
    Abort
  ${EndIf}
FunctionEnd

Function DirectoryLeave
  Push $0
  Call CheckFolder
  ${If} $0 = ${PD_EXIT_INSTALLED_ELSEWHERE}
    MessageBox MB_ICONEXCLAMATION "${PD_INSTALLED_ELSEWHERE}"
  ${ElseIf} $0 <> 0
    MessageBox MB_ICONEXCLAMATION "${PD_FOLDER_IN_USE}"
  ${EndIf}
  ${If} $0 <> 0
    Pop $0
    Abort
  ${EndIf}
  Pop $0
FunctionEnd

Section "Install"
  ; Nothing is replaced while a program has the add-ons loaded: a mix of old and new
  ; files would not work.
  Call WaitForFilesInUse
  SetOutPath "$INSTDIR"
  SetOverwrite on
  AllowSkipFiles off
  !insertmacro PdInstallFiles
  Delete "$INSTDIR\${PD_KEPT_MARKER}"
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

  ${If} $PdService == ""
    DeleteRegValue HKCU "${PD_SETTINGS_KEY}" "ServiceAddress"
  ${ElseIf} $PdService != "-"
    WriteRegStr HKCU "${PD_SETTINGS_KEY}" "ServiceAddress" $PdService
  ${EndIf}

  !insertmacro PdRegisterServers
SectionEnd

Section "Uninstall"
  ; Nothing is removed while a program has the add-ons loaded.
  Call un.WaitForFilesInUse
  !insertmacro PdUnregisterServers "un."
  !insertmacro PdRemoveFiles
  Delete "$INSTDIR\${PD_UNINSTALLER}"
  Delete "$INSTDIR\${PD_KEPT_MARKER}"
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
  ; Kept account folders keep the user's settings with them, and a note that lets a
  ; later setup take the folder again.
  ${If} ${FileExists} "$INSTDIR\*"
    FileOpen $0 "$INSTDIR\${PD_KEPT_MARKER}" w
    FileWrite $0 "${PD_DISPLAY_NAME} was uninstalled; the account folders here were kept.$\r$\n\
        Its setup installs into this folder again.$\r$\n"
    FileClose $0
  ${Else}
    DeleteRegKey HKCU "${PD_SETTINGS_KEY}"
  ${EndIf}
SectionEnd
