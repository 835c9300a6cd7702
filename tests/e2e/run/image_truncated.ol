# A truncated image fails in the decoder.
# command: run images/truncated.olbc
# exit: 1
#! Bytecode error: Truncated bytecode header
