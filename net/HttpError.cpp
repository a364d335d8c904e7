/*
 * Maps each error to its name through a switch, returning string literals that callers must not
 * free.
 */
#include "net/HttpError.h"

const char* httpErrorName(HttpError error) {
    switch (error) {
    case HttpError::None:
        return "None";
    case HttpError::BadRequest:
        return "BadRequest";
    case HttpError::NoHost:
        return "NoHost";
    case HttpError::Resolve:
        return "Resolve";
    case HttpError::Connect:
        return "Connect";
    case HttpError::Send:
        return "Send";
    case HttpError::Receive:
        return "Receive";
    case HttpError::Timeout:
        return "Timeout";
    case HttpError::TooLarge:
        return "TooLarge";
    case HttpError::Malformed:
        return "Malformed";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "Unknown";
}
