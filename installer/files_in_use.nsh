; Whether a program has our files in use, checked before setup or the uninstaller touches
; anything. A file is in use when it cannot be opened for writing with no sharing: a
; loaded library or a running program is.

!include LogicLib.nsh

!define PD_GENERIC_WRITE 0x40000000
!define PD_OPEN_EXISTING 3
!define PD_ERROR_FILE_NOT_FOUND 2
!define PD_ERROR_PATH_NOT_FOUND 3

Var PdFileInUse  ; the first of our files found in use, empty when none is

; Sets $PdFileInUse to `name` (in $INSTDIR) when no earlier file was found in use and
; this one is. Used with PdForEachFile.
!macro PdCheckFileInUse name
  ${If} $PdFileInUse == ""
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\${name}", i ${PD_GENERIC_WRITE}, i 0, p 0, \
        i ${PD_OPEN_EXISTING}, i 0, p 0) i .r0 ?e'
    Pop $1
    ${If} $0 = -1
      ${If} $1 <> ${PD_ERROR_FILE_NOT_FOUND}
      ${AndIf} $1 <> ${PD_ERROR_PATH_NOT_FOUND}
        StrCpy $PdFileInUse "${name}"
      ${EndIf}
    ${Else}
      System::Call 'kernel32::CloseHandle(i r0)'
    ${EndIf}
  ${EndIf}
!macroend

; Defines ${un}WaitForFilesInUse: returns once none of our files is in use. Until then it
; asks the user to close the workbench and retry; silently, or when the user cancels,
; the program ends with exit code PD_EXIT_FILES_IN_USE and nothing changed.
!macro PdWaitForFilesInUseFunction un
Function ${un}WaitForFilesInUse
  Push $0
  Push $1
  retry:
    StrCpy $PdFileInUse ""
    !insertmacro PdForEachFile PdCheckFileInUse
    StrCmp $PdFileInUse "" free
    DetailPrint "$INSTDIR\$PdFileInUse is in use by a running program."
    IfSilent stop
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$INSTDIR\$PdFileInUse is in use by a running \
        program. Close the workbench (and any other program using the add-ons), then choose Retry." \
        IDRETRY retry
  stop:
    SetErrorLevel ${PD_EXIT_FILES_IN_USE}
    Quit
  free:
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro PdWaitForFilesInUseFunction ""
!insertmacro PdWaitForFilesInUseFunction "un."
