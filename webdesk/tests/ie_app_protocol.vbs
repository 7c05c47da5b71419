' WebDesk's four members driven by a script client through late binding, the way a
' host written in a scripting language uses the registered server.
Option Explicit

Dim failures : failures = 0

Sub Check(ok, what)
  If Not ok Then
    WScript.Echo "FAIL " & what
    failures = failures + 1
  End If
End Sub

Dim shell, fso, library, folder
Set shell = CreateObject("WScript.Shell")
Set fso = CreateObject("Scripting.FileSystemObject")
library = shell.RegRead("HKCR\CLSID\{62893EE2-FD00-46F4-BD0C-3AA59EAF6904}\InprocServer32\")
folder = fso.BuildPath(fso.GetParentFolderName(library), "vbs=clerk")
If fso.FolderExists(folder) Then fso.DeleteFolder folder

Dim app, chat, name, result
Set app = CreateObject("LanvoIeApp.IeApp")
chat = 0
name = "vbs:clerk"
result = app.LoadMod(0, chat, name)
Check VarType(result) = vbString And result = "", "LoadMod returns the empty text"
Check name = "vbs=clerk", "LoadMod hands the name back with = for :, got " & name
Check chat = 0, "LoadMod leaves the chat window handle as it was"
Check fso.FolderExists(folder), "the account folder exists beside the library"

result = app.MoveMod(12000, 9000)
Check IsEmpty(result), "MoveMod returns Empty"

result = app.Loadie("http://127.0.0.1:9/nothing")
Check VarType(result) = vbString And result = "", "Loadie returns the empty text"

On Error Resume Next
name = "..\outside"
app.LoadMod 0, chat, name
Check Err.Number <> 0, "an account name with a path fails the call"
Check InStr(Err.Description, "cannot name a folder") > 0, "the failure says why: " & Err.Description
Check Not fso.FolderExists(fso.BuildPath(fso.GetParentFolderName(fso.GetParentFolderName(library)), "outside")), _
      "nothing was created outside the library folder"
Err.Clear
On Error GoTo 0

app.UnloadMod
Set app = Nothing
fso.DeleteFolder folder

If failures = 0 Then WScript.Echo "all checks passed"
