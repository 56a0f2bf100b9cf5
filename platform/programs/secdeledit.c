#include "secdeledit.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

void secdel_buffer_free(secdel_buffer *buffer)
{
    free(buffer->data);
    buffer->data = NULL;
    buffer->size = buffer->capacity = 0;
}

static int append(secdel_buffer *buffer, const char *data, size_t size)
{
    if (buffer->size + size + 1 > buffer->capacity) {
        size_t capacity = buffer->capacity ? buffer->capacity : 4096;
        while (buffer->size + size + 1 > capacity)
            capacity *= 2;
        char *grown = realloc(buffer->data, capacity);
        if (!grown) {
            errno = ENOMEM;
            return -1;
        }
        buffer->data = grown;
        buffer->capacity = capacity;
    }
    if (size)
        memcpy(buffer->data + buffer->size, data, size);
    buffer->size += size;
    buffer->data[buffer->size] = '\0';
    return 0;
}

/* The next byte of an fstab field at *at, with "\ooo" (three octal digits)
 * decoded as libmount decodes it. */
static int decodedByte(const char *text, size_t size, size_t *at)
{
    const size_t i = *at;
    if (text[i] == '\\' && i + 3 < size) {
        int value = 0;
        size_t k = 1;
        for (; k <= 3 && text[i + k] >= '0' && text[i + k] <= '7'; ++k)
            value = value * 8 + (text[i + k] - '0');
        if (k == 4 && value <= 255) {
            *at = i + 4;
            return value;
        }
    }
    *at = i + 1;
    return (unsigned char)text[i];
}

int secdel_same_mount_point(const char *field, size_t size, const char *mount_point)
{
    const size_t length = strlen(mount_point);
    size_t a = 0;
    size_t b = 0;
    while (a < size && b < length) {
        if (decodedByte(field, size, &a) != decodedByte(mount_point, length, &b))
            return 0;
    }
    return a == size && b == length;
}

/* The options of one line with every "secdel" option and every empty one
 * dropped and `option` (when not NULL) appended; "defaults" when none is
 * left. */
static int editOptions(const char *options, size_t length, const char *option, secdel_buffer *out)
{
    size_t written = 0;
    size_t start = 0;
    while (start <= length) {
        size_t end = start;
        while (end < length && options[end] != ',')
            ++end;
        const size_t size = end - start;
        /* An empty option names nothing; kept, it could leave the field
         * empty, and the dump field would be read as the options. */
        int drop = size == 0;
        /* The word anywhere in the option, as the console reads it. */
        for (size_t i = start; !drop && i + 6 <= end; ++i)
            drop = memcmp(options + i, "secdel", 6) == 0;
        if (!drop) {
            if ((written && append(out, ",", 1) != 0) || append(out, options + start, size) != 0)
                return -1;
            ++written;
        }
        start = end + 1;
    }
    if (option) {
        if ((written && append(out, ",", 1) != 0) || append(out, option, strlen(option)) != 0)
            return -1;
        ++written;
    }
    if (!written && append(out, "defaults", 8) != 0)
        return -1;
    return 0;
}

/* Splits line (without its line feed) into up to four fields; returns how
 * many were found and their offsets and lengths. A comment has none. */
static int fields(const char *line, size_t length, size_t offsets[4], size_t lengths[4])
{
    size_t at = 0;
    int found = 0;
    while (found < 4) {
        while (at < length && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        if (at == length || (found == 0 && line[at] == '#'))
            break;
        offsets[found] = at;
        while (at < length && line[at] != ' ' && line[at] != '\t')
            ++at;
        lengths[found] = at - offsets[found];
        ++found;
    }
    return found;
}

int secdel_edit(const char *content, size_t size, const char *mount_point, const char *option, secdel_buffer *out,
                int *matched)
{
    *matched = 0;
    size_t start = 0;
    if (append(out, "", 0) != 0)
        return -1;
    while (start < size) {
        const char *lf = memchr(content + start, '\n', size - start);
        const size_t end = lf ? (size_t)(lf - content) : size;
        const char *line = content + start;
        const size_t length = end - start;
        size_t offsets[4], lengths[4];
        const int found = fields(line, length, offsets, lengths);
        const int edit = found >= 3 && secdel_same_mount_point(line + offsets[1], lengths[1], mount_point)
                         && !(lengths[2] == 4 && memcmp(line + offsets[2], "swap", 4) == 0);
        int failed = 0;
        if (edit) {
            ++*matched;
            /* Without an options field the new one follows the type. */
            const size_t optionsAt = found == 4 ? offsets[3] : offsets[2] + lengths[2];
            const size_t optionsLength = found == 4 ? lengths[3] : 0;
            failed = append(out, line, optionsAt) != 0 || (found < 4 && append(out, "\t", 1) != 0)
                     || editOptions(line + optionsAt, optionsLength, option, out) != 0
                     || append(out, line + optionsAt + optionsLength, length - optionsAt - optionsLength) != 0;
        } else {
            failed = append(out, line, length) != 0;
        }
        if (!failed && lf)
            failed = append(out, "\n", 1) != 0;
        if (failed)
            return -1;
        start = end + 1;
    }
    return 0;
}
