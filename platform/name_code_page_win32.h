#pragma once
// The code page that the listing hands names up in and reads paths back from:
// the process's ANSI code page, which the program's manifest asks to be UTF-8
// (Windows 10 1903 and later, and Wine, honour that). Read once.

// The code page of the program's texts: GetACP(), or the one a test set.
unsigned NameCodePage();

// Whether every name the system can hold has an exact text in that code page.
bool NamesAreUtf8();

// Tests only: lists and reads paths as if the process ran with this code
// page; 0 goes back to the process's own.
void SetNameCodePageForTest(unsigned codePage);
