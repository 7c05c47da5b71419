; The check of a service address given to setup (/SERVICE=host[:port]), by the rules the
; add-ons apply when they read it: a host name (letters, digits and hyphens in
; dot-separated labels of at most 63 characters, 253 in all, the last not all digits) or
; a dotted IPv4 address, optionally followed by ":port" with a port from 1 to 65535.

!include LogicLib.nsh
!include WordFunc.nsh

; In: $0 the address. Out: $0 1 when it is valid, 0 when not.
Function ValidServiceAddress
  Push $1  ; host
  Push $2  ; port
  Push $3  ; scratch
  Push $4  ; index, then label count
  Push $5  ; current label's length
  Push $6  ; character, then label
  Push $7  ; previous character
  Push $8  ; result
  Push $9  ; dots in the host
  StrCpy $8 1
  StrCpy $9 0

  ; Host and port.
  ${WordFind} $0 ":" "#" $3
  ${If} $3 == $0
    StrCpy $1 $0
    StrCpy $2 "-"
  ${ElseIf} $3 == 2
    ${WordFind} $0 ":" "+1{" $1
    ${WordFind} $0 ":" "+1}" $2
  ${Else}
    StrCpy $8 0
  ${EndIf}
  ; A colon at either end leaves an empty part.
  StrCpy $3 $0 1
  StrCpy $6 $0 "" -1
  ${If} $3 == ":"
  ${OrIf} $6 == ":"
    StrCpy $8 0
  ${EndIf}

  ${If} $8 == 1
  ${AndIf} $2 != "-"
    ${StrFilter} $2 "1" "" "" $3
    StrLen $4 $2
    StrCpy $6 $2 1
    ${If} $3 S!= $2
    ${OrIf} $4 < 1
    ${OrIf} $4 > 5
    ${OrIf} $6 == "0"
      StrCpy $8 0
    ${ElseIf} $2 > 65535
      StrCpy $8 0
    ${EndIf}
  ${EndIf}

  ; The host's characters and labels.
  ${If} $8 == 1
    ${StrFilter} $1 "12" ".-" "" $3
    StrLen $4 $1
    ${If} $3 S!= $1
    ${OrIf} $4 < 1
    ${OrIf} $4 > 253
      StrCpy $8 0
    ${EndIf}
  ${EndIf}
  ${If} $8 == 1
    StrCpy $3 0
    StrCpy $5 0
    StrCpy $7 "."
    ${DoWhile} $3 < $4
      StrCpy $6 $1 1 $3
      ${If} $6 == "."
        IntOp $9 $9 + 1
        ${If} $5 == 0
        ${OrIf} $7 == "-"
          StrCpy $8 0
        ${EndIf}
        StrCpy $5 0
      ${Else}
        ${If} $6 == "-"
        ${AndIf} $5 == 0
          StrCpy $8 0
        ${EndIf}
        IntOp $5 $5 + 1
        ${If} $5 > 63
          StrCpy $8 0
        ${EndIf}
      ${EndIf}
      StrCpy $7 $6
      IntOp $3 $3 + 1
    ${Loop}
    ${If} $5 == 0
    ${OrIf} $7 == "-"
      StrCpy $8 0
    ${EndIf}
  ${EndIf}

  ; A last label of digits only makes an IPv4 address: four parts of 0 to 255.
  ${If} $8 == 1
    ${WordFind} $1 "." "-1" $6
    ${If} $6 == $1
      StrCpy $6 $1
    ${EndIf}
    ${StrFilter} $6 "1" "" "" $3
    ${If} $3 S== $6
      ${If} $9 != 3
        StrCpy $8 0
      ${EndIf}
      ${For} $5 1 4
        ${If} $8 == 1
          ${WordFind} $1 "." "+$5" $6
          ${StrFilter} $6 "1" "" "" $3
          StrLen $7 $6
          StrCpy $2 $6 1
          ${If} $3 S!= $6
          ${OrIf} $7 > 3
          ${OrIf} $6 > 255
            StrCpy $8 0
          ${ElseIf} $7 > 1
          ${AndIf} $2 == "0"
            StrCpy $8 0
          ${EndIf}
        ${EndIf}
      ${Next}
    ${EndIf}
  ${EndIf}

  StrCpy $0 $8
  Pop $9
  Pop $8
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd
