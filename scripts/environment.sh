# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# The environment every script of the project runs in, whatever the caller's: source it from
# bash first. A login from a bare environment (cron, `env -i`, a container) may have no PATH,
# no HOME and no locale; a desktop may have any locale. The scripts and the tests they run
# expect:
#   - PATH: cmake finds its own modules through it (a shell's built-in default is not exported);
#   - HOME: the caches of the Windows build live below it;
#   - UTF-8: Wine's C run-time converts file names by the locale's character set, so tests with
#     non-ASCII file names fail in the C locale. C.UTF-8 is part of Debian's and Ubuntu's libc
#     (no locales package, nothing to generate), and fixed messages keep the logs comparable.
export PATH=${PATH:-/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin}
if [ -z "${HOME:-}" ]; then
    HOME=$(getent passwd "$(id -u)" | cut -d: -f6)
    export HOME=${HOME:-/tmp}
fi
export LC_ALL=C.UTF-8
unset LANGUAGE
