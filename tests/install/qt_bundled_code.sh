#!/usr/bin/env bash
# Prints the attribution ids (qt_attribution.json) of the third-party code that a DLL of the Qt built
# for MinGW-w64 holds, one a line, from the record that scripts/build-qt-mingw.sh keeps: the objects
# the DLL was linked from (with those of the static libraries it took in, but not of the Qt DLLs it
# only imports from), and the files each object was compiled from.
# An attribution that names files or a path (data tables in headers, single borrowed sources) counts
# when an object was compiled from or included one of them; one that names neither, a whole bundled
# library, counts when a source file of its folder was compiled, so that a header of zlib included
# by Qt6Gui.dll does not count as zlib inside it.
# Usage: qt_bundled_code.sh <Qt's licenses/ folder> <DLL as in the program folder, e.g. platforms/qwindows.dll>
set -euo pipefail

licences=$1
dll=$2
record=$licences/build-record
case $dll in
  */*) target=plugins/$dll ;;
  *) target=bin/$dll ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

commands=$(xz -dc "$record/link-commands.tsv.xz")
link=$(awk -F '\t' -v t="$target" '$1 == t { print $2 }' <<<"$commands")
[ -n "$link" ] || { echo "qt_bundled_code: the Qt build record has no $target" >&2; exit 1; }

# The DLL's own objects, and those of the static libraries among its inputs. A Qt DLL's import
# library is made by that DLL's link, not by ar, so its objects stay out.
objects() { tr ' ' '\n' | sed -n 's#^build/##; /\.obj$/p; /\.o$/p'; }
{
  objects <<<"$link"
  for archive in $(tr ' ' '\n' <<<"$link" | sed -n 's#^build/##; /\.a$/p'); do
    archived=$(awk -F '\t' -v t="$archive" '$1 == t { print $2 }' <<<"$commands")
    if [[ $archived == *"-ar qc "* || $archived == *"/ar qc "* ]]; then
      objects <<<"$archived"
    fi
  done
} | sort -u >"$work/objects"

# Each attribution as "<id> <kind> <path in the source>": kind "file" for a named file or path
# (matched as a prefix), "library" for the whole folder. The attribution files are JSON but for line
# breaks inside strings.
find "$licences/attributions" -name qt_attribution.json -print0 | sort -z | xargs -0 perl -MJSON::PP -e '
  for my $file (@ARGV) {
    open my $in, "<", $file or die "$file: $!";
    local $/;
    my $text = <$in>;
    $text =~ s/("(?:[^"\\]|\\.)*")/my $s = $1; $s =~ s{\r?\n}{\\n}g; $s/ge;
    my $data = JSON::PP->new->decode($text);
    (my $dir = $file) =~ s{^.*?/attributions/(.*)/qt_attribution\.json$}{$1};
    for my $entry (ref $data eq "ARRAY" ? @$data : ($data)) {
      my @names = split /[\s,]+/, ($entry->{Files} // "");
      push @names, $entry->{Path} if defined $entry->{Path};
      if (@names) { print "$entry->{Id} file $dir/$_\n" for @names; }
      else { print "$entry->{Id} library $dir/\n"; }
    }
  }' >"$work/attributions"

# The record writes the source folder as src/, so a file of the source is src/<path in the source>.
xz -dc "$record/deps.txt.xz" | awk '
  FILENAME == ARGV[1] { wanted[$1] = 1; next }
  FILENAME == ARGV[2] { id[++n] = $1; kind[n] = $2; path[n] = $3; next }
  /^[^ \t]/ { sub(/: #deps.*/, ""); current = ($0 in wanted); next }
  current && NF {
    file = $1
    if (substr(file, 1, 4) != "src/") next
    file = substr(file, 5)
    source = file ~ /\.(c|cc|cpp|S)$/
    for (i = 1; i <= n; i++) {
      if (id[i] in found) continue
      if (kind[i] == "file" && (file == path[i] || index(file, path[i] "/") == 1)) found[id[i]] = 1
      if (kind[i] == "library" && source && index(file, path[i]) == 1) found[id[i]] = 1
    }
  }
  END { for (i in found) print i }
' "$work/objects" "$work/attributions" - | sort
