# fish completion for velkaro: commands, options, and file names by what each
# argument takes (overlay and pilot files, patches), in any case.

# Directories, and files ending in one of the extensions given, in any case.
function __velkaro_files
    set -l token (commandline -ct)
    set -l pattern '\.('(string join '|' -- $argv)')$'
    for f in $token*
        if test -d $f
            echo $f/
        else if string match -qri -- $pattern $f
            echo $f
        end
    end
end

# True when the command is $argv[1] and this word is its argument $argv[2]
# (counted from 0).
function __velkaro_at
    set -l words (commandline -opc)
    set -e words[1]
    test (count $words) -gt 0; and test $words[1] = $argv[1]; or return 1
    set -e words[1]
    set -l n 0
    set -l skip 0
    for w in $words
        if test $skip = 1
            set skip 0
        else if test $w = --output
            set skip 1
        else if not string match -q -- '-*' $w
            set n (math $n + 1)
        end
    end
    test $skip = 0; and test $n = $argv[2]
end

complete -c velkaro -f
complete -c velkaro -n __fish_use_subcommand -s h -l help -d 'Print help and exit'
complete -c velkaro -n __fish_use_subcommand -l version -d 'Print the version and exit'
complete -c velkaro -n __fish_use_subcommand -a dump -d 'Print an overlay or pilot file as TOML'
complete -c velkaro -n __fish_use_subcommand -a diff -d 'Print what differs between two files'
complete -c velkaro -n __fish_use_subcommand -a apply -d 'Write a patch into a file in place'

complete -c velkaro -n '__fish_seen_subcommand_from dump diff apply' -s h -l help -d 'Print help and exit'
complete -c velkaro -n '__fish_seen_subcommand_from dump' -l json -d 'Print JSON instead'
complete -c velkaro -n '__fish_seen_subcommand_from diff' -l patch -d 'Print the patch that turns A into B'
complete -c velkaro -n '__fish_seen_subcommand_from diff' -l json -d 'The patch as JSON'
complete -c velkaro -n '__fish_seen_subcommand_from apply' -l output -x -a '(__velkaro_files ovl plt)' \
    -d 'Write a new file instead'
complete -c velkaro -n '__fish_seen_subcommand_from apply' -l dry-run -d 'Print the changes, write nothing'

complete -c velkaro -n '__velkaro_at dump 0' -a '(__velkaro_files ovl plt)'
complete -c velkaro -n '__velkaro_at diff 0; or __velkaro_at diff 1' -a '(__velkaro_files ovl plt)'
complete -c velkaro -n '__velkaro_at apply 0' -a '(__velkaro_files ovl plt)'
complete -c velkaro -n '__velkaro_at apply 1' -a '(__velkaro_files toml json)'
