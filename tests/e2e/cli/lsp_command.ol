# The language server reads frames from standard input until "exit" (or the
# end of input); further words after the command are ignored. Nothing is
# written: the only frame is a notification, which gets no answer.
# command: lsp
# command: lsp --stdio extra
#< Content-Length: 17
#<
#< {"method":"exit"}
