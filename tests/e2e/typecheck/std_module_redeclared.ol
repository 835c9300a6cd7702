# A function named like one of an included standard module: the message
# names the module where the other declaration lies, and when the module's
# comes second, the module is where the error lies.
# command: check {file}
# command: check lib/floor_then_math.ol
# exit: 1 1
#! Type error at 12:1: Duplicate function declaration 'floor'; previously declared at 63:1-66:1 in standard module 'std:math'
#! In standard module 'std:math': Type error at 63:1: Duplicate function declaration 'floor'; previously declared at 2:1-5:1 in the entry file

include "std:math"

fn floor(x: Float) -> Float:
    return x
