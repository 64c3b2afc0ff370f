// The RAM disk: the files of the disk image as one directory, and the DOS
// handle calls on them (INT 21h 3Ch-42h, 56h). Every path names its file by
// its last part, so C:\GAME\NINEGRID.LEV and NINEGRID.LEV are one file.
// Files the program creates go to a pool behind the disk, one being written
// at a time, and are handed to the host at the end.
#pragma once

#include <cstdint>

#include "testdos_image.h"

// Carries out the handle call in testdos_frame; false when AH is none of them.
bool files_service();
// The file of that name, or null.
testdos_file* files_find(const char* name);
// Sends each file the program wrote to the host (TESTDOS_RECORD_FILE).
void files_dump_written();
uint32_t files_critical_errors();
