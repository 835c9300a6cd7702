# Command words match exactly: capitals are no command.
# command: RUN {file}
# exit: 1
#! Error: Unknown command 'RUN'
#! Run 'orlith --help' for usage.
