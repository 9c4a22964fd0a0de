/*
 * Answers DetectEncoding by handing the bytes to DecideEncoding unchanged.
 */
#include "document/document_codec.h"

#include "document/encoding_detection.h"

TextEncoding DetectEncoding(QByteArrayView bytes) { return DecideEncoding(bytes); }
