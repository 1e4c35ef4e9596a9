Attribute VB_Name = "TarvolinoWord"
' Tarvolino: converts the currency amounts of a Word document.
' Import with the VBA editor (Datei > Datei importieren), then run
' TarvolinoDokumentUmrechnen. Tarvoln must be running.
Option Explicit

Private Const DdeService As String = "Tarvoln"
Private Const DdeTopic As String = "System"
Private Const ClientName As String = "WinWord"

' Converts the selection, or the whole document when nothing is selected.
Public Sub TarvolinoDokumentUmrechnen()
    Dim ch As Long, session As Long, reply As String
    Dim doc As Document, scope As Range, i As Long, n As Long
    Dim confirmFlag As String, toCalculator As Boolean

    session = -1

    If Documents.Count = 0 Then Exit Sub
    Set doc = ActiveDocument
    If Selection.Type = wdSelectionIP Then
        Set scope = doc.Content
    Else
        Set scope = Selection.Range
    End If

    On Error GoTo NoServer
    ch = DDEInitiate(DdeService, DdeTopic)
    On Error GoTo Failed

    ' Stored settings of the active profile: "1", "0" or "<NIL>".
    confirmFlag = IIf(Ask(ch, "Settings", "getvalue(,WordConfirmChanges)") = "0", "0", "1")
    toCalculator = (Ask(ch, "Settings", "getvalue(,WordDisplayInCalculator)") = "1")

    reply = Ask(ch, "Filter", "opensession(" & ClientName & ",1)")
    If Not IsWholeNumber(reply) Then GoTo Refused
    session = CLng(reply)
    If session < 0 Then GoTo Closing

    n = scope.Paragraphs.Count
    For i = 1 To n
        If Not ConvertParagraph(ch, session, doc, scope.Paragraphs(i).Range, confirmFlag, toCalculator) Then Exit For
    Next i

    Ask ch, "Filter", "closesession(" & session & ")"
Closing:
    DDETerminate ch
    Exit Sub

Refused:
    MsgBox reply, vbExclamation, "Tarvolino"
    GoTo Closing
NoServer:
    MsgBox "Tarvolino (Tarvoln) l" & Chr$(228) & "uft nicht.", vbExclamation, "Tarvolino"
    Exit Sub
Failed:
    MsgBox Err.Description, vbExclamation, "Tarvolino"
    Resume Cleanup
Cleanup:
    On Error Resume Next
    If session >= 0 Then Ask ch, "Filter", "closesession(" & session & ")"
    DDETerminate ch
End Sub

' One paragraph, line by line: a poke carries one line only, so a paragraph that holds
' line breaks goes over in pieces. Returns False when the run is to stop.
Private Function ConvertParagraph(ByVal ch As Long, ByVal session As Long, ByVal doc As Document, ByVal para As Range, _
                                  ByVal confirmFlag As String, ByVal toCalculator As Boolean) As Boolean
    Dim text As String, pos As Long, lineEnd As Long, shift As Long

    ConvertParagraph = True
    text = para.Text
    pos = 1
    Do While pos <= Len(text)
        lineEnd = LineBreakAt(text, pos)
        If lineEnd > pos Then
            If Not ConvertLine(ch, session, doc, para.Start + pos - 1, Mid$(text, pos, lineEnd - pos), _
                               confirmFlag, toCalculator, shift) Then
                ConvertParagraph = False
                Exit Function
            End If
        End If
        pos = lineEnd + 1
    Loop
End Function

' One line that stood at base in the document before the paragraph changed; shift is how
' much the paragraph's earlier replacements moved it. Transfer, then find and confirm
' until "OK". Returns False when the run is to stop (CANCEL or an error).
Private Function ConvertLine(ByVal ch As Long, ByVal session As Long, ByVal doc As Document, ByVal base As Long, _
                             ByVal text As String, ByVal confirmFlag As String, ByVal toCalculator As Boolean, _
                             shift As Long) As Boolean
    Dim reply As String, parts() As String, pieces() As String
    Dim startPos As Long, endPos As Long, target As Range, newText As String

    ConvertLine = True
    ' The transfer is not a call: its text goes over unescaped.
    reply = Ask(ch, "Filter", "TransferText:" & text)
    If IsErrorReply(reply) Then GoTo Stopped

    Do
        reply = Ask(ch, "Filter", "findnextchange(" & session & ")")
        If reply = "OK" Then Exit Function
        If IsErrorReply(reply) Then GoTo Stopped
        If SplitFields(reply, parts) <> 4 Then GoTo Stopped
        If Not IsWholeNumber(parts(0)) Or Not IsWholeNumber(parts(1)) Then GoTo Stopped
        startPos = CLng(parts(0))
        endPos = CLng(parts(1))

        If toCalculator Then
            Ask ch, "Calculator", "setvalue(" & parts(2) & "," & Chr$(34) & parts(3) & Chr$(34) & ")"
        End If

        reply = Ask(ch, "Filter", "confirmchange(" & session & "," & confirmFlag & ")")
        ' "OK" here means the session is gone (CheckSession); the engine has said why.
        If reply = "CANCEL" Or reply = "OK" Then
            ConvertLine = False
            Exit Function
        ElseIf Left$(reply, 4) = "YES;" Then
            If Not SplitPieces(Mid$(reply, 5), pieces) Then GoTo Stopped
            newText = pieces(0) & pieces(1) & pieces(2)
            ' Offsets refer to the transferred text; earlier replacements moved them.
            Set target = doc.Range(base + shift + startPos, base + shift + endPos)
            target.Text = newText
            shift = shift + Len(newText) - (endPos - startPos)
        ElseIf reply <> "NO" Then
            GoTo Stopped
        End If
    Loop

Stopped:
    MsgBox reply, vbExclamation, "Tarvolino"
    ConvertLine = False
End Function

' Pokes a command to an item and returns the reply without "[", "]" and CR LF.
Private Function Ask(ByVal ch As Long, ByVal item As String, ByVal command As String) As String
    DDEPoke ch, item, command
    Ask = Unbracket(DDERequest(ch, item))
End Function

Private Function Unbracket(ByVal raw As String) As String
    Dim s As String
    s = raw
    Do While Len(s) > 0
        Select Case Right$(s, 1)
            Case vbCr, vbLf, Chr$(0)
                s = Left$(s, Len(s) - 1)
            Case Else
                Exit Do
        End Select
    Loop
    If Len(s) >= 2 And Left$(s, 1) = "[" And Right$(s, 1) = "]" Then s = Mid$(s, 2, Len(s) - 2)
    Unbracket = s
End Function

Private Function IsErrorReply(ByVal reply As String) As Boolean
    IsErrorReply = (Left$(reply, 7) = "ERROR. ")
End Function

' Position of the next line break (CR, LF, NUL, or the cell mark BEL) at or after pos;
' Len + 1 when none. Only the text before the first of them would reach the server.
Private Function LineBreakAt(ByVal s As String, ByVal pos As Long) As Long
    Dim i As Long, c As String
    For i = pos To Len(s)
        c = Mid$(s, i, 1)
        If c = vbCr Or c = vbLf Or c = Chr$(0) Or c = Chr$(7) Then
            LineBreakAt = i
            Exit Function
        End If
    Next i
    LineBreakAt = Len(s) + 1
End Function

Private Function IsWholeNumber(ByVal s As String) As Boolean
    Dim i As Long, c As String
    If Len(s) = 0 Then Exit Function
    For i = 1 To Len(s)
        c = Mid$(s, i, 1)
        If Not (c Like "#" Or (i = 1 And c = "-" And Len(s) > 1)) Then Exit Function
    Next i
    IsWholeNumber = True
End Function

' "prefix;amount;suffix" where a ";" inside a piece arrives as "\;".
Private Function SplitPieces(ByVal s As String, pieces() As String) As Boolean
    Dim i As Long, k As Long, c As String, cur As String
    ReDim pieces(0 To 2)
    i = 1
    Do While i <= Len(s)
        c = Mid$(s, i, 1)
        If c = "\" And Mid$(s, i + 1, 1) = ";" Then
            cur = cur & ";"
            i = i + 1
        ElseIf c = ";" Then
            If k = 2 Then Exit Function
            pieces(k) = cur
            cur = ""
            k = k + 1
        Else
            cur = cur & c
        End If
        i = i + 1
    Loop
    If k <> 2 Then Exit Function
    pieces(2) = cur
    SplitPieces = True
End Function

' Splits at every ";" (findnextchange replies carry no escapes); VBA 5 has no Split.
Private Function SplitFields(ByVal s As String, fields() As String) As Long
    Dim n As Long, p As Long
    Do
        ReDim Preserve fields(0 To n)
        p = InStr(s, ";")
        If p = 0 Then
            fields(n) = s
            Exit Do
        End If
        fields(n) = Left$(s, p - 1)
        s = Mid$(s, p + 1)
        n = n + 1
    Loop
    SplitFields = n + 1
End Function
