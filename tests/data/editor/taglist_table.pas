{ Prints how a string list with "|" as strict delimiter, '"' as quote and
  "=" as name/value separator reads, writes and changes item tags. The item
  tag tests compare their own list with this output (taglist_table.txt).
  Writing an empty value by name is left out: the tags remove the entry,
  where this list keeps the name with an empty value.
  Build and run: fpc -Mobjfpc taglist_table.pas && ./taglist_table > taglist_table.txt }
program taglist_table;

uses Classes, SysUtils;

function NewList: TStringList;
begin
  Result := TStringList.Create;
  Result.Delimiter := '|';
  Result.StrictDelimiter := True;
  Result.QuoteChar := '"';
  Result.NameValueSeparator := '=';
end;

procedure Parse(const Text: string);
var
  L: TStringList;
  i: Integer;
begin
  L := NewList;
  try
    L.DelimitedText := Text;
    Write('parse'#9, Text, #9, L.Count);
    for i := 0 to L.Count - 1 do
      Write(#9, L[i], #9, L.Names[i], #9, L.ValueFromIndex[i]);
    WriteLn;
    WriteLn('write'#9, Text, #9, L.DelimitedText);
  finally
    L.Free;
  end;
end;

procedure Get(const Text, Name: string);
var
  L: TStringList;
begin
  L := NewList;
  try
    L.DelimitedText := Text;
    WriteLn('get'#9, Text, #9, Name, #9, L.Values[Name]);
  finally
    L.Free;
  end;
end;

procedure SetByName(const Text, Name, Value: string);
var
  L: TStringList;
begin
  L := NewList;
  try
    L.DelimitedText := Text;
    L.Values[Name] := Value;
    WriteLn('set'#9, Text, #9, Name, #9, Value, #9, L.DelimitedText);
  finally
    L.Free;
  end;
end;

procedure SetAt(const Text: string; Index: Integer; const Value: string);
var
  L: TStringList;
begin
  L := NewList;
  try
    L.DelimitedText := Text;
    L.ValueFromIndex[Index] := Value;
    WriteLn('setat'#9, Text, #9, Index, #9, Value, #9, L.DelimitedText);
  finally
    L.Free;
  end;
end;

procedure Build(const A, B, C: string);
var
  L: TStringList;
begin
  L := NewList;
  try
    if A <> '-' then L.Add(A);
    if B <> '-' then L.Add(B);
    if C <> '-' then L.Add(C);
    WriteLn('build'#9, A, #9, B, #9, C, #9, L.DelimitedText);
  finally
    L.Free;
  end;
end;

begin
  Parse('');
  Parse('""');
  Parse('a=1');
  Parse('a=1|b=2');
  Parse('a=1|');
  Parse('|');
  Parse('||');
  Parse('|a=1');
  Parse('a = 1 | b=2');
  Parse('href="a|b"');
  Parse('"href=a|b"|title=x');
  Parse('"say=""hi"""|x=1');
  Parse('"unclosed=a|b');
  Parse('"a=1"b=2|c=3');
  Parse('noequals|k=v');
  Parse('k=v=w');
  Parse('=v');
  Parse('""""');
  Parse('""|""');
  Get('a=1|A=2', 'a');
  Get('Title=x|title=y', 'TITLE');
  Get('JEBTTYPE=linkURL', 'jebttype');
  Get('a=1', 'b');
  Get('ab=1', 'a');
  Get('k=v=w', 'k');
  Get('noequals', 'noequals');
  SetByName('a=1|b=2', 'a', 'x');
  SetByName('a=1|b=2', 'B', 'y');
  SetByName('a=1|b=2', 'c', '3');
  SetByName('', 'href', 'a|b');
  SetByName('', 'say', 'he said "hi"');
  SetAt('a=1|b=2', 0, 'x');
  SetAt('a=1|b=2', 1, '');
  SetAt('noequals|b=2', 0, 'x');
  Build('', '-', '-');
  Build('', '', '-');
  Build('a=1', '', '-');
  Build('a=1', 'b="q"', 'c=|');
  Build(' a = 1 ', 'b', '-');
end.
