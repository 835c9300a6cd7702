# A command word counts only in first place, and only as the exact word.
# command: {file} run
# command: runn
# command: "run "
# exit: 1 1 1
#! Error: Unknown command 'command_word_position.ol'
#! Run 'orlith --help' for usage.
#! Error: Unknown command 'runn'
#! Run 'orlith --help' for usage.
#! Error: Unknown command 'run '
#! Run 'orlith --help' for usage.
