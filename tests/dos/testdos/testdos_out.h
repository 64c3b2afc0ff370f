// What the test DOS hands to the host: records on Bochs's port E9h
// (TESTDOS_RECORD_*), and the end of the run.
#pragma once

#include <cstddef>
#include <cstdint>

void out_record(uint8_t type, const void* head, size_t head_size, const void* body,
                size_t body_size);
void out_note(const char* text);
// The display as the runner's shot: 320x200 indices and 256 RGB triples.
void out_shot(const char* name);
// The files the program wrote, the exit record, then Bochs is shut down.
[[noreturn]] void out_finish(uint8_t status);
