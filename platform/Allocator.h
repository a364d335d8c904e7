#pragma once

// How the C library's allocator is set up for the game, once, before anything is allocated.
// Every large block (a decoded picture, the pixel copy the renderer keeps until its texture is
// made) gets a mapping of its own, given back to the system as soon as it is freed. Left to
// glibc's sliding threshold, such blocks move onto the heap after the first one is freed, and
// the heap keeps what they leave: every opening of the preferences dialog, which decodes its
// thumbnails afresh, would leave the process some megabytes larger. Up to a megabyte free at
// the heap's top is kept for the next frame rather than handed back after every one.
void setUpAllocator();
