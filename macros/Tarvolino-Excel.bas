Attribute VB_Name = "TarvolinoExcel"
' Tarvolino: converts the currency amounts of Excel cells.
' Import with the VBA editor (Datei > Datei importieren), then run
' TarvolinoZellenUmrechnen. Tarvoln must be running.
Option Explicit

Private Const DdeService As String = "Tarvoln"
Private Const DdeTopic As String = "System"
Private Const ClientName As String = "Excel"

Private mChannel As Long
Private mScratch As Range      ' Excel pokes ranges, so commands travel through one text cell
Private mScratchBook As Workbook

' How one line of a cell went: on to the next, cancelled by the user, or failed.
Private Const LineDone As Long = 0
Private Const LineCancelled As Long = 1
Private Const LineFailed As Long = 2

' Converts the selected cells, or the used range of the sheet when one cell is selected:
' constants amount by amount, formulas constant by constant.
Public Sub TarvolinoZellenUmrechnen()
    Dim todo As Range, cell As Range, reply As String, session As Long
    Dim source As String, target As String

    session = -1
    If TypeName(Selection) <> "Range" Then Exit Sub
    If Selection.Cells.Count = 1 Then
        Set todo = ActiveSheet.UsedRange
    Else
        Set todo = Selection
    End If

    On Error GoTo NoServer
    mChannel = Application.DDEInitiate(DdeService, DdeTopic)
    On Error GoTo Failed
    OpenScratch

    ' Formulas are converted from the default source into the default target currency;
    ' the dialog lets the user pick others. Ids are stored in decimal, -1 for none.
    source = Ask("Settings", "getvalue(,InputDefaultCurrency)")
    target = Ask("Settings", "getvalue(,OutputDefaultCurrency)")
    If Not IsWholeNumber(source) Then source = "-1"
    If Not IsWholeNumber(target) Then target = "0"

    reply = Ask("Filter", "opensession(" & ClientName & ",1)")
    If Not IsWholeNumber(reply) Then
        MsgBox reply, vbExclamation, "Tarvolino"
        GoTo Cleanup
    End If
    session = CLng(reply)
    If session < 0 Then GoTo Cleanup

    For Each cell In todo.Cells
        If cell.HasArray Then
            ' Array formulas cannot be rewritten cell by cell; they are left alone.
        ElseIf cell.HasFormula Then
            If Not ConvertFormula(cell, source, target) Then Exit For
        ElseIf Not IsEmpty(cell.Value) And Not IsError(cell.Value) Then
            If Not ConvertConstant(cell, session) Then Exit For
        End If
    Next cell
    GoTo Cleanup

NoServer:
    MsgBox "Tarvolino (Tarvoln) l" & Chr$(228) & "uft nicht.", vbExclamation, "Tarvolino"
    Exit Sub
Failed:
    MsgBox Err.Description, vbExclamation, "Tarvolino"
    Resume Cleanup
Cleanup:
    On Error Resume Next
    If session >= 0 Then Ask "Filter", "closesession(" & session & ")"
    CloseScratch
    Application.DDETerminate mChannel
End Sub

' A cell constant as shown (with its number format), line by line and amount by amount.
' Returns False when the run is to stop.
Private Function ConvertConstant(ByVal cell As Range, ByVal session As Long) As Boolean
    Dim original As String, text As String, lineText As String
    Dim pos As Long, lineEnd As Long, outcome As Long, changed As Boolean

    ConvertConstant = True
    original = cell.Text
    If Left$(original, 1) = "#" And VarType(cell.Value) <> vbString Then original = CStr(cell.Value)
    If Len(original) = 0 Then Exit Function

    ' A poke carries one line only, so every line of the cell goes over on its own and
    ' the line breaks are written back as they stood.
    pos = 1
    Do
        lineEnd = LineBreakAt(original, pos)
        lineText = Mid$(original, pos, lineEnd - pos)
        outcome = ConvertLine(session, lineText, changed)
        If outcome = LineFailed Then
            ConvertConstant = False
            Exit Function
        End If
        text = text & lineText
        If outcome = LineCancelled Then
            ' What was confirmed stays; the rest of the cell is kept as it was.
            ConvertConstant = False
            text = text & Mid$(original, lineEnd)
            Exit Do
        End If
        If lineEnd > Len(original) Then Exit Do
        text = text & Mid$(original, lineEnd, 1)
        pos = lineEnd + 1
    Loop
    ' Numbers are entered like typed text, so "12,50 EUR" becomes a number again; texts stay texts.
    If changed Then
        If VarType(cell.Value) = vbString Then
            cell.Value = "'" & text
        Else
            cell.FormulaLocal = text
        End If
    End If
End Function

' One line without line breaks: transfer, then find and confirm until "OK". lineText
' receives the confirmed replacements, also those made before a cancel.
Private Function ConvertLine(ByVal session As Long, lineText As String, changed As Boolean) As Long
    Dim text As String, reply As String, parts() As String, pieces() As String
    Dim shift As Long, startPos As Long, endPos As Long, newPiece As String

    ConvertLine = LineDone
    If Len(lineText) = 0 Then Exit Function
    text = lineText

    reply = Ask("Filter", "TransferText:" & text)
    If IsErrorReply(reply) Then GoTo Stopped

    Do
        reply = Ask("Filter", "findnextchange(" & session & ")")
        If reply = "OK" Then Exit Do
        If IsErrorReply(reply) Then GoTo Stopped
        If SplitFields(reply, parts) <> 4 Then GoTo Stopped
        If Not IsWholeNumber(parts(0)) Or Not IsWholeNumber(parts(1)) Then GoTo Stopped
        startPos = CLng(parts(0))
        endPos = CLng(parts(1))

        reply = Ask("Filter", "confirmchange(" & session & ",1)")
        ' "OK" here means the session is gone (CheckSession); the engine has said why.
        If reply = "CANCEL" Or reply = "OK" Then
            ConvertLine = LineCancelled
            Exit Do
        ElseIf Left$(reply, 4) = "YES;" Then
            If Not SplitPieces(Mid$(reply, 5), pieces) Then GoTo Stopped
            newPiece = pieces(0) & pieces(1) & pieces(2)
            ' Offsets refer to the transferred text; earlier replacements moved them.
            text = Left$(text, shift + startPos) & newPiece & Mid$(text, shift + endPos + 1)
            shift = shift + Len(newPiece) - (endPos - startPos)
            changed = True
        ElseIf reply <> "NO" Then
            GoTo Stopped
        End If
    Loop
    lineText = text
    Exit Function

Stopped:
    MsgBox reply, vbExclamation, "Tarvolino"
    ConvertLine = LineFailed
End Function

' A formula in the local notation (the server reads the regional decimal symbol), line by
' line like a constant. A cancel in any line leaves the whole formula as it was.
Private Function ConvertFormula(ByVal cell As Range, ByVal source As String, ByVal target As String) As Boolean
    Dim formula As String, converted As String, lineText As String, sent As String, reply As String
    Dim pos As Long, lineEnd As Long, inString As Boolean

    ConvertFormula = True
    formula = cell.FormulaLocal
    pos = 1
    Do
        lineEnd = LineBreakAt(formula, pos)
        lineText = Mid$(formula, pos, lineEnd - pos)
        If Len(lineText) > 0 Then
            ' A line that begins inside a string literal goes over behind an opening quote,
            ' so that its digits stay text; the quote is taken off the reply again.
            sent = lineText
            If inString Then sent = Chr$(34) & lineText
            reply = Ask("Filter", "TransferText:" & sent)
            If IsErrorReply(reply) Then GoTo Stopped
            reply = Ask("Filter", "convertexcelformula(0," & source & "," & target & ")")
            If reply = "CANCEL" Then
                ConvertFormula = False
                Exit Function
            End If
            If IsErrorReply(reply) Or reply = "<NIL>" Then GoTo Stopped
            If inString Then
                If Left$(reply, 1) <> Chr$(34) Then GoTo Stopped
                reply = Mid$(reply, 2)
            End If
            If QuoteCount(lineText) Mod 2 = 1 Then inString = Not inString
            converted = converted & reply
        End If
        If lineEnd > Len(formula) Then Exit Do
        converted = converted & Mid$(formula, lineEnd, 1)
        pos = lineEnd + 1
    Loop
    If converted <> formula Then cell.FormulaLocal = converted
    Exit Function

Stopped:
    MsgBox reply, vbExclamation, "Tarvolino"
    ConvertFormula = False
End Function

Private Sub OpenScratch()
    Dim previous As Window
    Set previous = ActiveWindow
    Set mScratchBook = Workbooks.Add
    mScratchBook.Windows(1).Visible = False
    Set mScratch = mScratchBook.Worksheets(1).Range("A1")
    mScratch.NumberFormat = "@"
    If Not previous Is Nothing Then previous.Activate
End Sub

Private Sub CloseScratch()
    If Not mScratchBook Is Nothing Then mScratchBook.Close SaveChanges:=False
    Set mScratchBook = Nothing
    Set mScratch = Nothing
End Sub

' Pokes a command to an item and returns the reply without "[", "]" and CR LF.
Private Function Ask(ByVal item As String, ByVal command As String) As String
    mScratch.Value = command
    Application.DDEPoke mChannel, item, mScratch
    Ask = Unbracket(FirstRow(Application.DDERequest(mChannel, item)))
End Function

' Excel splits a requested text into rows and columns (tabs); the reply is the first row.
Private Function FirstRow(ByVal v As Variant) As String
    Dim s As String, j As Long
    If Not IsArray(v) Then
        FirstRow = CStr(v)
        Exit Function
    End If
    On Error GoTo OneDimension
    For j = LBound(v, 2) To UBound(v, 2)
        If j > LBound(v, 2) Then s = s & vbTab
        s = s & CStr(v(LBound(v, 1), j))
    Next j
    FirstRow = s
    Exit Function
OneDimension:
    s = ""
    For j = LBound(v) To UBound(v)
        If j > LBound(v) Then s = s & vbTab
        s = s & CStr(v(j))
    Next j
    FirstRow = s
End Function

Private Function Unbracket(ByVal raw As String) As String
    Dim s As String
    s = raw
    Do While Len(s) > 0
        Select Case Right$(s, 1)
            Case vbCr, vbLf, Chr$(0), vbTab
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

' Position of the next line break (CR, LF or NUL) at or after pos; Len + 1 when none.
' Only the text before the first of them would reach the server.
Private Function LineBreakAt(ByVal s As String, ByVal pos As Long) As Long
    Dim i As Long, c As String
    For i = pos To Len(s)
        c = Mid$(s, i, 1)
        If c = vbCr Or c = vbLf Or c = Chr$(0) Then
            LineBreakAt = i
            Exit Function
        End If
    Next i
    LineBreakAt = Len(s) + 1
End Function

Private Function QuoteCount(ByVal s As String) As Long
    Dim i As Long
    For i = 1 To Len(s)
        If Mid$(s, i, 1) = Chr$(34) Then QuoteCount = QuoteCount + 1
    Next i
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
