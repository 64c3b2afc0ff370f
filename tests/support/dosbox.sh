# shellcheck shell=bash
# The DOSBox configuration of the scripts that run NINEGRID.COM in DOSBox
# (tests/dos/run.sh, tests/dos/full_disk.sh, bench/dos.sh). Sourced, not run.
#
# dosbox_write_conf FILE CPU LINES...: writes FILE with the [cpu] settings
# CPU (a line each, such as "cycles=max") and an autoexec of LINES (mounts,
# then programs), which leaves DOSBox at its end. DOSBox is kept off the
# host's devices: no sound, no MIDI sequencer, no joystick (start it with
# SDL_AUDIODRIVER=dummy as well, or SDL opens the sound device anyway). The
# window shows the PC's pixels unscaled, and ctrl+F5 captures go to
# $work/captures.
dosbox_write_conf() {
    local file=$1 cpu=$2
    shift 2
    {
        printf '[sdl]\nautolock=false\noutput=surface\nwindowresolution=original\n'
        printf '[dosbox]\nmemsize=16\ncaptures=%s\n' "$work/captures"
        printf '[render]\nframeskip=0\naspect=false\nscaler=none\n'
        printf '[cpu]\n%s\n' "$cpu"
        printf '[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n'
        # The MPU-401 would open the host's MIDI sequencer, the joystick its
        # input devices.
        printf '[midi]\nmpu401=none\nmididevice=none\n[joystick]\njoysticktype=none\n'
        printf '[dos]\nems=false\n'
        printf '[autoexec]\n'
        printf '%s\n' "$@"
        printf 'exit\n'
    } >"$file"
}
