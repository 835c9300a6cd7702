#!/usr/bin/env python3
"""Serves an Orlith program (or TEXT) through a FIFO, for the case started
by a "# server:" line: makes the FIFO NAME in the working folder, then
listens on 127.0.0.1:PORT so the runner knows the FIFO is there, then writes
the program to the first reader and waits to be terminated.

  fifo_peer.py NAME PORT [TEXT]
"""
import os
import socket
import sys
import time

PROGRAM = 'fn main() -> Int:\n    print("from a FIFO")\n    return 0\n'


def main():
    name, port = sys.argv[1], int(sys.argv[2])
    text = sys.argv[3] if len(sys.argv) > 3 else PROGRAM
    os.mkfifo(name)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen()
    with open(name, "w", encoding="utf-8") as fifo:  # blocks until orlith opens it
        fifo.write(text)
    while True:
        time.sleep(60)


if __name__ == "__main__":
    main()
