# A program read from a FIFO (whose size reads as 0) runs.
# server: {python} fifo_peer.py piped.ol {port}
# command: run piped.ol
# differs: native-input-once
#> from a FIFO
# platform: linux
