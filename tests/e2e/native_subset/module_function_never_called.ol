# A standard module whose functions C cannot take all bars no build that
# never runs them: std:net's UDP receive returns a tuple, and the program
# only prints. Of the functions the program never runs, those C cannot take
# are left out of the C.
#> 2

include "std:net"

print(1 + 1)
