# A native build's output named by a folder, or by a name that ends in a
# separator, is refused before anything is written: the message names it,
# and no file or folder appears (none of the missing folders either). With
# -o, a file in that folder is given as an example.
# command: compile blocked/app.ol -o blocked/app.olbc
# command: compile blocked/app.ol --emit-c -o blocked/app.olbc
# command: compile blocked/app.ol -o out/
# command: compile blocked/app.ol --emit-c -o deeper/out/
# command: compile blocked/app.ol --freestanding -o blocked/
# command: compile beside/app.ol
# command: run -n beside/app.ol
# command: package beside/app.ol --target linux
# exit: 1 1 1 1 1 1 1 1
#! AOT Native compilation error: The output file 'blocked/app.olbc' is a folder; an output must name a file (such as 'blocked/app.olbc/app')
#! AOT Native compilation error: The C file 'blocked/app.olbc' is a folder; an output must name a file (such as 'blocked/app.olbc/app.c')
#! AOT Native compilation error: The output file 'out/' names a folder; an output must name a file (such as 'out/app')
#! AOT Native compilation error: The C file 'deeper/out/' names a folder; an output must name a file (such as 'deeper/out/app.c')
#! AOT Native compilation error: The output file 'blocked/' names a folder; an output must name a file (such as 'blocked/app.o')
#! AOT Native compilation error: The output file 'beside/app' is a folder; an output must name a file
#! Native compile error: The output file 'beside/app' is a folder; an output must name a file
#! Packaging error: The output file 'beside/app' is a folder; an output must name a file
# listing: blocked = app.ol app.olbc
# listing: blocked/app.olbc = README.md
# listing: beside = app app.ol
# listing: beside/app = README.md
# absent: out
# absent: deeper
# platform: linux
