# shellcheck shell=bash
# What the scripts that run Bochs share (tests/dos/bochs/run.sh,
# tests/dos/testdos/play.sh). Sourced, not run.

# Debian's BIOS images for Bochs (packages bochsbios and vgabios).
bochs_bios=/usr/share/bochs/BIOS-bochs-latest
bochs_vgabios=/usr/share/vgabios/vgabios.bin

# bochs_conf_machine FLOPPY: prints the bochsrc lines of the machine both
# run: 16 MB, Debian's BIOS and VGA BIOS, booted from the 1.44 MB image
# FLOPPY, port E9h written to Bochs's standard output; and no device that
# reaches the host's: Bochs opens ALSA for the speaker unless told otherwise
# (and aborts where ALSA finds no sound card), the game port opens
# /dev/input/js0, the parallel and serial ports files or devices of the
# host.
bochs_conf_machine() {
    printf '%s\n' "megs: 16" "romimage: file=$bochs_bios" "vgaromimage: file=$bochs_vgabios" \
        "floppya: 1_44=$1, status=inserted" "boot: floppy" "port_e9_hack: enabled=1" \
        "plugin_ctrl: speaker=0, gameport=0, parallel=0, serial=0, extfpuirq=0" \
        "sound: driver=dummy"
}
