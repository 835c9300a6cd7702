# A file that does not lex stops the command; it stays as it was.
# command: fmt single/bad.ol single/one.ol
# exit: 1
#!Error formatting 'single/bad.ol': Lexer error at 1:5: Unexpected character: '$'
# file: single/bad.ol
#=b = $
# file: single/one.ol
#=a=1
