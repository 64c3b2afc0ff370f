// From the start-up code to the game: the command line out of the PSP
// into argc/argv, the game's main routine, and its status to DOS.
#include "app/main.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_bench.h"

namespace {

constexpr uint16_t PSP_TAIL_LENGTH = 0x80; // then the text, ended by CR
constexpr int MAX_ARGUMENTS = 64;          // 127 characters hold no more

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Splits the command tail at blanks into words ended by zeros, in place.
int split_arguments(char* tail, char** argv) {
    int argc = 1;
    char* at = tail;
    while (*at != '\0' && argc < MAX_ARGUMENTS) {
        while (is_blank(*at)) {
            *at++ = '\0';
        }
        if (*at == '\0') {
            break;
        }
        argv[argc++] = at;
        while (*at != '\0' && !is_blank(*at)) {
            ++at;
        }
    }
    argv[argc] = nullptr;
    return argc;
}

} // namespace

extern "C" void dos_main() {
    bench_start();
    // The tail lies in our own segment, inside the PSP.
    const uint8_t* psp = dos_pointer(dos_segment, 0);
    uint8_t length = psp[PSP_TAIL_LENGTH];
    char tail[128];
    tail[0] = '\0';
    for (uint8_t i = 0; i < length && i < 127 && psp[PSP_TAIL_LENGTH + 1 + i] != '\r'; ++i) {
        tail[i] = static_cast<char>(psp[PSP_TAIL_LENGTH + 1 + i]);
        tail[i + 1] = '\0';
    }
    char program_name[] = "NINEGRID";
    char* argv[MAX_ARGUMENTS + 1] = {program_name};
    int argc = split_arguments(tail, argv);
    int status = ninegrid_main(argc, argv);
    bench_end();
    dos_exit(status);
}
