// The path buffer's one operation: a data file's name behind the directory.
#include "files/paths.h"

void path_append(char* buffer, int16_t start, const char* name) {
    int16_t at = start;
    while (*name != '\0' && at < PATH_BUFFER_SIZE - 2) {
        buffer[at++] = *name++;
    }
    buffer[at] = '\0';
}
