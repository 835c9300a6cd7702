# Checked by std_module_redeclared.ol: the module's floor comes second.
fn floor(x: Float) -> Float:
    return x

include "std:math"
