#!/usr/bin/env python3
"""An HTTP peer written apart from the game's client, for the net tests and
for trying the client by hand. It serves on 127.0.0.1 only.

  /plain.txt      a short text with its Content-Length
  /chunked.txt    270000 bytes (every byte value, CR LF CR LF inside) sent
                  chunked, in seeded chunk sizes, hex digits in both cases
  anything else   404

and the score service's three endpoints, implementing its protocol on its
own (hashlib, hmac) and decoding forms with percent-decoding only, so that a
"+" stays a "+":

  GET  /bloop-classic/challenge.php   "1 2 3 4"
  POST /bloop-classic/newacct.php     "17 99" when the challenge answer is
                                      right, else "ERROR"
  POST /bloop-classic/newgame.php     "OK" when every field is there in
                                      order and the answer and the check
                                      value verify for account 17 (key 99),
                                      else "ERROR"

Usage: peer.py [--port N] [--port-file FILE]; port 0 picks a free port,
which is written to FILE (atomically) or printed.
"""

import argparse
import hashlib
import hmac
import os
import random
import struct
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

CHALLENGE = (1, 2, 3, 4)
USER_ID = 17
KEY = 99
CHUNKED_SIZE = 270000
CHUNK_SEED = 20240521
PLAIN_TEXT = b"Plain text from the peer.\r\n\r\nIt has a blank line and ends here.\n"
SCORE_FIELDS = ["score", "mode", "diff", "gameTime", "bloopsUsed", "magicBloops",
                "dropCount", "skullDropCount", "bounceCount", "gameStreak", "dropStreak"]
POST_FIELDS = ["chalcode", "user", "pass", "name"] + SCORE_FIELDS


def chunked_content():
    """Byte i is (131 i + i / 256) mod 256, with CR LF CR LF at 1000 and 200000."""
    data = bytearray((i * 131 + (i >> 8)) & 0xFF for i in range(CHUNKED_SIZE))
    for at in (1000, 200000):
        data[at:at + 4] = b"\r\n\r\n"
    return bytes(data)


def challenge_answer(values):
    digest = hashlib.sha256(b"BLC1" + struct.pack("<4i", *values)).digest()
    return "".join("%d" % struct.unpack(">i", digest[4 * i:4 * i + 4]) for i in range(4))


def check_value(key, name, figures):
    message = b"BLS1" + struct.pack("<I", len(name)) + name + struct.pack("<11i", *figures)
    mac = hmac.new(struct.pack("<i", key), message, hashlib.sha256).digest()
    return struct.unpack(">i", mac[:4])[0]


def percent_decode(text):
    out = bytearray()
    i = 0
    while i < len(text):
        if text[i:i + 1] == b"%":
            digits = text[i + 1:i + 3]
            if len(digits) != 2 or any(c not in b"0123456789abcdefABCDEF" for c in digits):
                raise ValueError("bad escape")
            out.append(int(digits, 16))
            i += 3
        else:
            out.append(text[i])
            i += 1
    return bytes(out)


def decode_form(body):
    """The fields in order, names as text and values as bytes."""
    fields = []
    for pair in body.split(b"&"):
        name, equals, value = pair.partition(b"=")
        if not equals:
            raise ValueError("no '='")
        fields.append((percent_decode(name).decode("ascii"), percent_decode(value)))
    return fields


def as_int32(value):
    number = int(value.decode("ascii"), 10)
    if not -2**31 <= number < 2**31 or value.decode("ascii") != str(number):
        raise ValueError("not an int32 in its plain form")
    return number


def verify_post(fields):
    if [name for name, _ in fields] != POST_FIELDS:
        return False
    values = dict(fields)
    figures = [as_int32(values[name]) for name in SCORE_FIELDS]
    return (values["chalcode"].decode("ascii") == challenge_answer(CHALLENGE)
            and as_int32(values["user"]) == USER_ID
            and as_int32(values["pass"]) == check_value(KEY, values["name"], figures))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    chunked = chunked_content()

    def log_message(self, format, *args):
        pass

    def answer(self, status, body, content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_chunked(self, data):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        sizes = random.Random(CHUNK_SEED)
        at = 0
        upper = False
        while at < len(data):
            size = min(sizes.randint(1, 9000), len(data) - at)
            line = ("%X\r\n" if upper else "%x\r\n") % size
            upper = not upper
            self.wfile.write(line.encode("ascii") + data[at:at + size] + b"\r\n")
            at += size
        self.wfile.write(b"0\r\n\r\n")

    def do_GET(self):
        if self.path == "/plain.txt":
            self.answer(200, PLAIN_TEXT)
        elif self.path == "/chunked.txt":
            self.send_chunked(self.chunked)
        elif self.path == "/bloop-classic/challenge.php":
            self.answer(200, ("%d %d %d %d" % CHALLENGE).encode("ascii"))
        else:
            self.answer(404, b"not here\n")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        try:
            fields = decode_form(body)
            if self.path == "/bloop-classic/newacct.php":
                ok = (len(fields) == 1 and fields[0][0] == "chalcode"
                      and fields[0][1].decode("ascii") == challenge_answer(CHALLENGE))
                reply = b"%d %d" % (USER_ID, KEY) if ok else b"ERROR"
            elif self.path == "/bloop-classic/newgame.php":
                reply = b"OK" if verify_post(fields) else b"ERROR"
            else:
                self.answer(404, b"not here\n")
                return
        except (ValueError, KeyError, UnicodeDecodeError):
            reply = b"ERROR"
        self.answer(200, reply)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    port = server.server_address[1]
    if args.port_file:
        partial = args.port_file + ".tmp"
        with open(partial, "w") as out:
            out.write("%d\n" % port)
        os.replace(partial, args.port_file)
    else:
        print("listening on 127.0.0.1 port %d" % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
