#!/usr/bin/env bash
# The README stays a front door of at most 15 KB, and every relative link of README.md and
# docs/*.md leads to a file that exists (and, with #anchor, to a heading of that file).
# Usage: docs_check.sh [ROOT]: checks ROOT (default: the tree), then, for the tree only, makes
# sure the check catches a README too long, a missing file and a missing heading.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
README_MOST=$((15 * 1024))
export LC_ALL=C.UTF-8

# The text of a Markdown file without fenced code blocks and code spans, where brackets are
# not links.
prose() {
    awk '/^[[:space:]]*```/ { fenced = !fenced; next } !fenced' "$1" | sed 's/`[^`]*`//g'
}

# The anchors of a file's headings, as GitHub makes them from ASCII headings: lower case,
# punctuation but - and _ dropped, each blank a hyphen.
anchors() {
    prose "$1" | sed -n 's/^#\{1,6\}[[:space:]]\{1,\}//p' | sed 's/[[:space:]]*$//' |
        tr 'A-Z' 'a-z' | sed 's/[][!"#$%&'"'"'()*+,./:;<=>?@\\^`{|}~]//g; s/ /-/g'
}

# check DIR: prints each fault and exits non-zero when there is one.
check() {
    local dir=$1 faults=0 file target path anchor size
    size=$(wc -c <"$dir/README.md")
    if ((size > README_MOST)); then
        echo "docs-check: README.md is $size bytes, more than $README_MOST"; faults=$((faults + 1))
    fi
    for file in "$dir/README.md" "$dir"/docs/*.md; do
        [[ -f $file ]] || continue
        while IFS= read -r target; do
            case $target in http://* | https://* | mailto:*) continue ;; esac
            path=${target%%#*}
            anchor=
            [[ $target == *"#"* ]] && anchor=${target#*#}
            if [[ -z $path ]]; then path=$file; else path=$(dirname "$file")/$path; fi
            if [[ ! -e $path ]]; then
                echo "docs-check: ${file#"$dir"/}: $target: no such file"; faults=$((faults + 1))
            elif [[ -n $anchor ]] && ! anchors "$path" | grep -qxF -- "$anchor"; then
                echo "docs-check: ${file#"$dir"/}: $target: no such heading"; faults=$((faults + 1))
            fi
        done < <(prose "$file" | grep -o '\]([^) ]*)' | sed 's/^](//; s/)$//')
    done
    return $((faults > 0))
}

dir=${1:-$ROOT}
check "$dir"
[[ $# -gt 0 ]] && exit 0

# The check must fail on each kind of fault, in a copy of the tree's pages.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# Each row: what is done to the copy, and what the check must say.
while IFS='|' read -r change expect; do
    rm -rf "$work/copy" && mkdir -p "$work/copy" && cp -r "$ROOT/README.md" "$ROOT/docs" "$work/copy/"
    (cd "$work/copy" && eval "$change")
    if out=$(check "$work/copy" 2>&1); then
        echo "FAIL: '$change' passed the check"; failures=$((failures + 1))
    elif [[ $out != *"$expect"* ]]; then
        echo "FAIL: '$change': expected '$expect' in: $out"; failures=$((failures + 1))
    fi
done <<'ROWS'
truncate -s 16000 README.md|README.md is 16000 bytes
echo '[gone](docs/gone.md)' >>README.md|docs/gone.md: no such file
echo '[gone](../README.md#no-such-part)' >>docs/tests.md|#no-such-part: no such heading
echo '[here](#nowhere)' >>docs/safety.md|#nowhere: no such heading
ROWS
((failures == 0)) && echo "docs-check: README.md fits and every link leads somewhere; each fault was caught"
exit "$failures"
