# check reports a loader failure unchanged.
# command: check {file}
# exit: 1
#! Include error at 6:1: Included file 'missing_module.ol' not found (looked at '{dir}/missing_module.ol')

include "missing_module.ol"
# platform: linux
