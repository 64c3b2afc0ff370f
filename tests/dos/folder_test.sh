#!/usr/bin/env bash
# The DOS folder and its zip as a DOS player gets them: exactly the files
# README.TXT lists, each with an upper-case 8.3 name; the libraries and the
# picture file those of the build; the texts plain ASCII with CR LF line
# ends, no line wider than the 80-column screen; README.TXT free of what
# belongs to the Linux game, and telling how to start every library; the
# zip holding the same bytes.
# Usage: folder_test.sh DOS-FOLDER BUILD-DIR SOURCE-DIR VERSION [ZIP]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"
folder=$1
build=$2
source=$3
version=$4
zip=${5:-}

libraries=(EASY MEDIUM HARD EXPERT)
expected=(NINEGRID.COM NINEGRID.LEV NINEGRID.DAT README.TXT LICENSE.TXT)
for name in "${libraries[@]}"; do
    expected+=("$name.LEV")
done

# The folder holds exactly these, and nothing but 8.3 upper-case names.
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$folder" && find . -mindepth 1 -printf '%P\n' | sort) ||
    fail "the DOS folder does not hold exactly the expected files"
for name in "${expected[@]}"; do
    [[ $name =~ ^[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$ ]] || fail "$name is no upper-case 8.3 name"
done

# Data files: the build's own.
for name in ninegrid "${libraries[@],,}"; do
    cmp "$build/$name.lev" "$folder/${name^^}.LEV" || fail "${name^^}.LEV is not the build's $name.lev"
done
cmp "$build/ninegrid.dat" "$folder/NINEGRID.DAT" || fail "NINEGRID.DAT is not the build's"

for text in README.TXT LICENSE.TXT; do
    file=$folder/$text
    [[ -s $file ]] || fail "$text is empty"
    # Every LF follows a CR, every CR comes before an LF, the last line too.
    [[ $(tail -c 2 "$file" | od -An -tx1 | tr -d ' \n') == 0d0a ]] || fail "$text does not end with CR LF"
    ! LC_ALL=C grep -q $'[^\r]$' <(sed -n '$!p' "$file") || fail "$text has a line without CR LF"
    ! LC_ALL=C grep -q $'\r.' "$file" || fail "$text has a CR inside a line"
    ! LC_ALL=C grep -q -P '[^\x20-\x7e\r]' "$file" || fail "$text has characters beyond printable ASCII"
    ! LC_ALL=C awk '{ sub(/\r$/, ""); if (length($0) > 79) { print; bad = 1 } } END { exit !bad }' \
        "$file" || fail "$text has lines wider than the DOS screen"
done
tr -d '\r' <"$folder/LICENSE.TXT" | cmp -s - "$source/LICENSE" || fail "LICENSE.TXT is not LICENSE"

# README.TXT: nothing of the Linux game, and what a DOS player needs.
readme=$folder/README.TXT
# shellcheck disable=SC2088 # a tilde written out, as a readme would
for word in debian linux ubuntu window home xdg '\.local' '~/' '/usr' 'apt-get' 'cmake' 'ninegrid-'; do
    if LC_ALL=C grep -n -i -E "$word" "$readme"; then
        fail "README.TXT speaks of '$word'"
    fi
done
for needed in 'NINEGRID ' 'NINEGRID /cga' 'NINEGRID /nodbuf' 'NINEGRID EXPERT.LEV' '386' 'VGA' 'CGA' \
    'mouse driver' 'EMM386' 'conventional memory' 'NINEGRID.SAV' 'ESC' 'F5' 'F7' 'MIT License'; do
    grep -q -F "$needed" "$readme" || fail "README.TXT does not mention '$needed'"
done
for name in "${expected[@]}"; do
    grep -q -F "$name" "$readme" || fail "README.TXT does not name $name"
done
grep -q -F "Ninegrid v$version " "$readme" || fail "README.TXT does not give version $version"
! grep -n -E '@[A-Z_]+@' "$readme" || fail "README.TXT has a blank left unfilled"

# The zip: the same names and bytes.
if [[ -n $zip ]]; then
    diff <(printf '%s\n' "${expected[@]}" | sort) <(zipinfo -1 "$zip" | sort) ||
        fail "the zip does not hold exactly the expected files"
    for name in "${expected[@]}"; do
        cmp <(unzip -p "$zip" "$name") "$folder/$name" || fail "$name in the zip differs from the folder's"
    done
fi
echo "PASS: the DOS folder${zip:+ and zip} hold ${#expected[@]} files for DOS"
