; Registration of the automation servers for the current user only.
;
; A server's own DllRegisterServer writes its keys under HKEY_CLASSES_ROOT, which needs
; administrator rights when the keys land in the machine's classes. While a server
; registers (or unregisters) here, this process maps HKEY_CLASSES_ROOT onto the user's
; HKCU\Software\Classes and switches per-user type-library registration on, so every key
; goes to the user's classes and the servers need no registration code of their own.

!include LogicLib.nsh

!define PD_HKCR 0x80000000
!define PD_HKCU 0x80000001
; KEY_READ | KEY_WRITE
!define PD_KEY_READ_WRITE 0x2001F

Var PdServerPath    ; in: the server DLL
Var PdServerAction  ; in: "register" or "unregister"
Var PdServerResult  ; out: "ok" or what went wrong

; Defines ${un}PdServerForUser over the three variables above.
!macro PdServerForUserFunction un
Function ${un}PdServerForUser
  Push $0
  Push $1
  System::Call 'advapi32::RegCreateKeyExW(p ${PD_HKCU}, w "Software\Classes", i 0, p 0, i 0, \
      i ${PD_KEY_READ_WRITE}, p 0, *p .r0, p 0) i .r1'
  ${If} $1 <> 0
    StrCpy $PdServerResult "cannot open the user's classes (error $1)"
  ${Else}
    System::Call 'advapi32::RegOverridePredefKey(p ${PD_HKCR}, p r0) i .r1'
    ${If} $1 <> 0
      StrCpy $PdServerResult "cannot map the classes onto the user's (error $1)"
    ${Else}
      ; Present from Windows Vista on; without it type libraries would still go to the
      ; machine's classes.
      System::Call 'oleaut32::OaEnablePerUserTLibRegistration()'
      ClearErrors
      ${If} $PdServerAction == "register"
        RegDLL $PdServerPath
      ${Else}
        UnRegDLL $PdServerPath
      ${EndIf}
      ${If} ${Errors}
        StrCpy $PdServerResult "the server's $PdServerAction step failed"
      ${Else}
        StrCpy $PdServerResult "ok"
      ${EndIf}
      System::Call 'advapi32::RegOverridePredefKey(p ${PD_HKCR}, p 0)'
    ${EndIf}
    System::Call 'advapi32::RegCloseKey(p r0)'
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro PdServerForUserFunction ""
!insertmacro PdServerForUserFunction "un."

; Registers a server for the user; a failure stops the installation with exit code 3.
!macro PdRegisterServer path
  StrCpy $PdServerPath "${path}"
  StrCpy $PdServerAction "register"
  Call PdServerForUser
  ${If} $PdServerResult != "ok"
    DetailPrint "Registering ${path}: $PdServerResult"
    MessageBox MB_ICONSTOP "Could not register ${path}: $PdServerResult." /SD IDOK
    SetErrorLevel 3
    Abort
  ${EndIf}
!macroend

; Unregisters a server of the user's; a missing or failing server is noted and skipped so
; the rest still goes.
!macro PdUnregisterServer un path
  ${If} ${FileExists} "${path}"
    StrCpy $PdServerPath "${path}"
    StrCpy $PdServerAction "unregister"
    Call ${un}PdServerForUser
    ${If} $PdServerResult != "ok"
      DetailPrint "Unregistering ${path}: $PdServerResult"
    ${EndIf}
  ${EndIf}
!macroend
