# A folder where the entry file goes would leave the project without one:
# init fails and names the path.
# command: init folder_entry
# exit: 1
#! Init error: Could not write entrypoint file 'folder_entry/src/main.ol': it exists and is not a regular file
# listing: folder_entry/src/main.ol = note.txt
# platform: linux
