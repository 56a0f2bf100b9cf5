#define _GNU_SOURCE
#include "linefield.h"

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

/* Each byte's value as a hexadecimal digit plus one; 0 for any other byte.
 * Two hexadecimal fields are read from every line of the label and audit
 * databases at every open. */
static const unsigned char hexValues[256] = {
    ['0'] = 1,  ['1'] = 2,  ['2'] = 3,  ['3'] = 4,  ['4'] = 5,  ['5'] = 6,  ['6'] = 7,  ['7'] = 8,
    ['8'] = 9,  ['9'] = 10, ['A'] = 11, ['B'] = 12, ['C'] = 13, ['D'] = 14, ['E'] = 15, ['F'] = 16,
    ['a'] = 11, ['b'] = 12, ['c'] = 13, ['d'] = 14, ['e'] = 15, ['f'] = 16,
};

int linefield_hex(linefield field, uint64_t max, uint64_t *value)
{
    if (field.len < 3 || field.text[0] != '0' || (field.text[1] != 'x' && field.text[1] != 'X'))
        return -1;
    const unsigned char *p = (const unsigned char *)field.text + 2;
    const unsigned char *const end = (const unsigned char *)field.text + field.len;
    /* Leading zeros add nothing; past them, more than sixteen digits are
     * beyond 64 bits (or not all digits): either way not a valid field. */
    while (p < end && *p == '0')
        ++p;
    if (end - p > 16)
        return -1;
    uint64_t v = 0;
    for (; p < end; ++p) {
        const unsigned digit = hexValues[*p];
        if (digit == 0)
            return -1;
        v = (v << 4) | (digit - 1);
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

int linefield_name(linefield field, linearena *arena, char **name)
{
    if (!nameBytesOk(field.text, field.len))
        return 1;
    *name = linearena_strndup(arena, field.text, field.len);
    return *name ? 0 : -1;
}

const char *linefield_number(linearena *arena, uint64_t value)
{
    char digits[20];
    size_t count = 0;
    do {
        digits[sizeof digits - ++count] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return linearena_strndup(arena, digits + sizeof digits - count, count);
}

int linefield_name_ok(const char *name)
{
    return name && nameBytesOk(name, strlen(name));
}
