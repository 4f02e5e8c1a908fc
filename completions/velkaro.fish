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
        else if contains -- $w --output --revert-patch --mod-name --release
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
complete -c velkaro -n __fish_use_subcommand -a apply -d 'Write patches into a file in place'
complete -c velkaro -n __fish_use_subcommand -a craft -d 'List the craft names a patch may use'
complete -c velkaro -n __fish_use_subcommand -a schema -d 'Print every key a dump or patch may hold'
# Or a file, the first word alone: the editor starts with it.
complete -c velkaro -n 'test (count (commandline -opc)) -eq 1' -a '(__velkaro_files ovl plt)'

set -l commands dump diff apply craft schema
complete -c velkaro -n "__fish_seen_subcommand_from $commands" -s h -l help -d 'Print help and exit'
complete -c velkaro -n '__fish_seen_subcommand_from dump' -l json -d 'Print JSON instead'
complete -c velkaro -n '__fish_seen_subcommand_from diff' -l patch -d 'Print the patch that turns A into B'
complete -c velkaro -n '__fish_seen_subcommand_from diff' -l json -d 'The patch as JSON'
complete -c velkaro -n '__fish_seen_subcommand_from diff' -l mod-name -x -d 'Give the patch a [mod] header'
complete -c velkaro -n '__fish_seen_subcommand_from diff' -l ips -d 'Write an IPS patch'
complete -c velkaro -n '__fish_seen_subcommand_from diff' -l bps -d 'Write a BPS patch'
complete -c velkaro -n '__fish_seen_subcommand_from apply' -l output -x -a '(__velkaro_files ovl plt)' \
    -d 'Write a new file instead'
complete -c velkaro -n '__fish_seen_subcommand_from apply' -l dry-run -d 'Print the changes, write nothing'
complete -c velkaro -n '__fish_seen_subcommand_from apply' -s v -l verbose -d 'Print the changes made'
complete -c velkaro -n '__fish_seen_subcommand_from apply' -l revert-patch -x \
    -a '(__velkaro_files toml json)' -d 'Also write the patch that puts the changes back'
complete -c velkaro -n '__fish_seen_subcommand_from apply' -l skip-missing -d 'Leave out craft the release lacks'
complete -c velkaro -n '__fish_seen_subcommand_from apply' -l last-wins -d 'Where patches disagree, take the later'
complete -c velkaro -n '__fish_seen_subcommand_from apply' -l json -d 'Standard input holds a JSON patch'
complete -c velkaro -n '__fish_seen_subcommand_from schema' -l json -d 'Print a JSON Schema instead'
complete -c velkaro -n '__fish_seen_subcommand_from craft' -l release -x -a '1.0 1.1 1.1a 1.2' -d 'The release'

complete -c velkaro -n '__velkaro_at dump 0' -a '(__velkaro_files ovl plt)'
complete -c velkaro -n '__velkaro_at diff 0; or __velkaro_at diff 1' -a '(__velkaro_files ovl plt)'
complete -c velkaro -n '__velkaro_at apply 0' -a '(__velkaro_files ovl plt)'
complete -c velkaro -n '__fish_seen_subcommand_from apply; and not __velkaro_at apply 0' \
    -a '(__velkaro_files toml json ips bps)'
complete -c velkaro -n '__velkaro_at craft 0' -a '(__velkaro_files ovl)'
