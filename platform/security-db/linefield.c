#define _GNU_SOURCE
#include "linefield.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

int linefield_split(const char *line, size_t len, linefield *fields, size_t count)
{
    /* memchr finds each ':' a word at a time; a label line is split for
     * every person at every open. */
    const char *start = line;
    const char *const end = line + len;
    for (size_t n = 0; n < count; ++n) {
        const char *colon = memchr(start, ':', (size_t)(end - start));
        const char *const stop = colon ? colon : end;
        fields[n].text = start;
        fields[n].len = (size_t)(stop - start);
        if (!colon)
            return n + 1 == count ? 0 : -1;
        start = colon + 1;
    }
    return -1;
}

int linefield_decimal(linefield field, uint64_t max, uint64_t *value)
{
    if (field.len == 0 || field.len > 20)
        return -1;
    uint64_t v = 0;
    for (size_t i = 0; i < field.len; ++i) {
        const char c = field.text[i];
        if (c < '0' || c > '9')
            return -1;
        const uint64_t digit = (uint64_t)(c - '0');
        if (v > (UINT64_MAX - digit) / 10)
            return -1;
        v = v * 10 + digit;
    }
    if (v > max)
        return -1;
    *value = v;
    return 0;
}

static int hexDigit(char c)
{
    const unsigned digit = (unsigned)(unsigned char)c - '0';
    if (digit < 10)
        return (int)digit;
    /* 'A' to 'F' and 'a' to 'f' in one test: bit 5 makes a letter small. */
    const unsigned letter = ((unsigned)(unsigned char)c | 0x20u) - 'a';
    return letter < 6 ? (int)letter + 10 : -1;
}

int linefield_hex(linefield field, uint64_t max, uint64_t *value)
{
    if (field.len < 3 || field.text[0] != '0' || (field.text[1] != 'x' && field.text[1] != 'X'))
        return -1;
    uint64_t v = 0;
    for (size_t i = 2; i < field.len; ++i) {
        const int digit = hexDigit(field.text[i]);
        if (digit < 0 || v > (UINT64_MAX >> 4))
            return -1;
        v = (v << 4) | (uint64_t)digit;
    }
    if (v > max)
        return -1;
    *value = v;
    return 0;
}

int linefield_equals(linefield field, const char *word)
{
    return strlen(word) == field.len && memcmp(field.text, word, field.len) == 0;
}

static int nameBytesOk(const char *text, size_t len)
{
    if (len == 0 || text[0] == '#')
        return 0;
    for (size_t i = 0; i < len; ++i) {
        const char c = text[i];
        if (c == ':' || c == '\n' || c == '\r' || c == '\0')
            return 0;
    }
    return 1;
}

int linefield_name(linefield field, char **name)
{
    if (!nameBytesOk(field.text, field.len))
        return 1;
    *name = strndup(field.text, field.len);
    if (!*name) {
        errno = ENOMEM;
        return -1;
    }
    return 0;
}

int linefield_name_ok(const char *name)
{
    return name && nameBytesOk(name, strlen(name));
}
