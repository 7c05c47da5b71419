' Late-bound automation client: creates the class by its programmatic identifier and
' calls the four members the way a host does. Exits 0 when everything matched.
Option Explicit
Dim failures : failures = 0

Sub Check(ok, what)
  If ok Then
    WScript.Echo "ok   " & what
  Else
    WScript.Echo "FAIL " & what
    failures = failures + 1
  End If
End Sub

Dim app, hwndLong, name, result
Set app = CreateObject("LanvoAppExpressApp.AppExpressDelivery")
Check IsObject(app), "CreateObject by ProgID"

hwndLong = 1234 : name = "host name"
result = app.LoadMod(0, hwndLong, name)
Check TypeName(result) = "String" And result = "", "LoadMod returns the empty text"
Check hwndLong = 1234 And name = "host name", "LoadMod leaves its by-reference arguments alone"

result = app.MoveMod(9000, 6000)
Check IsEmpty(result), "MoveMod returns Empty"

' Member names are case-insensitive for late binding.
result = app.movemod(10830, 7785)
Check IsEmpty(result), "movemod in lower case"

Dim address : address = "上海市 浦东新区"
app.GetPaiSongFanwei address
Check address = "上海市 浦东新区", "GetPaiSongFanwei leaves the address as given"
app.GetPaiSongFanwei
Check True, "GetPaiSongFanwei without an argument"
app.GetPaiSongFanwei 12345678
Check True, "GetPaiSongFanwei with a number"

On Error Resume Next
app.MoveMod -15, 100
Check Err.Number = 380, "a failing member raises error 380, got " & Err.Number
Check InStr(Err.Description, "Invalid property value") = 1, "with its description: " & Err.Description
Check Err.Source = "LanvoAppExpressApp.AppExpressDelivery", "and its source: " & Err.Source
Err.Clear
app.NoSuchMember
Check Err.Number = 438, "an unknown member is reported (438), got " & Err.Number
Err.Clear
On Error GoTo 0

app.UnloadMod
Check True, "UnloadMod"
Set app = Nothing
If failures = 0 Then WScript.Echo "all checks passed"
WScript.Quit failures
