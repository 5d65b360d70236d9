#!/usr/bin/env bash
# Every commit after the one in .ci/commit-rule-base (the rule holds from
# there on; older ones are left as they are), merges aside: a subject under
# 72 characters, and in the body a line "No functional change" or
# "Bench: N", the bench signature the commit leaves. Needs the history back
# to that commit, which a full clone has.
#
#   .ci/checkCommits.sh [HEAD]
set -euo pipefail
cd "$(dirname "$0")/.."
head=${1:-HEAD}
base=$(tr -d '[:space:]' <.ci/commit-rule-base)
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  echo "commit rules: the base commit $base is not in this clone (a shallow clone? fetch the whole history)"
  exit 1
fi
if ! git merge-base --is-ancestor "$base" "$head"; then
  echo "commit rules: $head does not descend from the base commit $base"
  exit 1
fi
failures=0
while read -r commit; do
  subject=$(git log -1 --format=%s "$commit")
  if [ ${#subject} -ge 72 ]; then
    echo "commit ${commit:0:10} \"$subject\": the subject has ${#subject} characters, 72 or more"
    failures=$((failures + 1))
  fi
  if ! git log -1 --format=%b "$commit" | grep -qE '^(No functional change\.?|Bench: [0-9]+.*)$'; then
    echo "commit ${commit:0:10} \"$subject\": no line \"No functional change\" or \"Bench: N\" in its body"
    failures=$((failures + 1))
  fi
done < <(git rev-list --no-merges "$base..$head")
if [ "$failures" -gt 0 ]; then
  echo "commit rules: $failures failure(s) since ${base:0:10}"
  exit 1
fi
