# Makes repos/mathlib.git from the mathlib folder: tag v1 on the first commit,
# branch dev one commit further. Fixed names and dates give fixed hashes.
set -e
export GIT_AUTHOR_NAME=Tester GIT_AUTHOR_EMAIL=t@example.org GIT_COMMITTER_NAME=Tester GIT_COMMITTER_EMAIL=t@example.org
export GIT_AUTHOR_DATE="2020-01-01T00:00:00Z" GIT_COMMITTER_DATE="2020-01-01T00:00:00Z"
export GIT_CONFIG_NOSYSTEM=1 HOME="$PWD"
rm -rf work && cp -r mathlib work && cd work
git init -q -b main
git add -A && git commit -q -m one && git tag v1
git checkout -q -b dev
printf 'fn add(a: Int, b: Int) -> Int:\n    return a + b + 100\n' > src/lib.ol
git commit -q -am two
git checkout -q main
cd .. && git clone -q --bare work repos/mathlib.git && rm -rf work
