#!/usr/bin/env python3
"""Hostile load for bench_server, loopback only: CONNECTIONS slow clients that each send one byte
of an unfinished header every INTERVAL seconds (a closed one is opened again), and a stream of
malformed requests of ten kinds, for SECONDS. Prints what it did on standard error.
Usage: slowloris.py PORT [CONNECTIONS] [SECONDS] [INTERVAL]"""
import selectors
import socket
import sys
import time

port = int(sys.argv[1])
count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10
interval = float(sys.argv[4]) if len(sys.argv) > 4 else 3
address = ("127.0.0.1", port)
form = b"token=abc&"
smuggled = b"GET /projects/norvel/testMessage.php?token=HIDDEN HTTP/1.1\r\nHost: x\r\n\r\n"


def post(headers):
    return (b"POST /projects/norvel/add_device2.php HTTP/1.1\r\nHost: x\r\n" + headers +
            b"Content-Length: %d\r\n\r\n" % (len(form) + len(smuggled)) + form + smuggled)


BAD = [
    post(b"Bad Name: y\r\n"),
    post(b"NoColon\r\n"),
    post(b"X-\xff: y\r\n"),
    post(b"Transfer-Encoding: chunked\r\n"),
    post(b"Content-Length: 3\r\n"),
    b"\x01\x02 garbage\r\n\r\n",
    b"GET /" + b"a" * 9000 + b" HTTP/1.1\r\n\r\n",
    b"GET / HTTP/1.1\r\n" + b"X-Fill: " + b"v" * 17000 + b"\r\n\r\n",
    b"POST /projects/norvel/sendProduct.php HTTP/1.1\r\nHost: x\r\nContent-Length: 9999999\r\n\r\n",
    b"GET /projects/api?type=news&offset=%zz&count=1 HTTP/1.1\r\nHost: x\r\n\r\n",
]

sel = selectors.DefaultSelector()
slow = {}  # socket -> time of its next byte
opened = closed = bad_sent = 0


def open_slow():
    global opened
    s = socket.socket()
    s.setblocking(False)
    try:
        s.connect(address)
    except BlockingIOError:
        pass
    except OSError:
        s.close()
        return
    opened += 1
    slow[s] = 0  # the request line goes first
    sel.register(s, selectors.EVENT_READ, "slow")


for _ in range(count):
    open_slow()
end = time.monotonic() + seconds
next_bad = time.monotonic()
bad_conns = []
while time.monotonic() < end:
    now = time.monotonic()
    for s, due in list(slow.items()):
        if due <= now:
            try:
                s.send(b"GET / HTTP/1.1\r\nHost: x\r\n" if due == 0 else b"X")
                slow[s] = now + interval
            except (BlockingIOError, InterruptedError):
                pass
            except OSError:
                sel.unregister(s)
                del slow[s]
                s.close()
                closed += 1
                open_slow()
    # About 200 malformed requests a second, each on its own connection.
    while next_bad <= now and len(bad_conns) < 200:
        try:
            b = socket.create_connection(address, timeout=1)
            b.setblocking(False)
            try:
                b.send(BAD[bad_sent % len(BAD)])
            except OSError:
                pass
            bad_sent += 1
            bad_conns.append((b, now + 0.5))
        except OSError:
            pass
        next_bad += 0.005
    for b, t in [c for c in bad_conns if c[1] <= now]:
        b.close()
    bad_conns = [c for c in bad_conns if c[1] > now]
    for key, _ in sel.select(timeout=0.05):
        s = key.fileobj
        try:
            data = s.recv(4096)
        except (BlockingIOError, InterruptedError):
            continue
        except OSError:
            data = b""
        if not data:
            sel.unregister(s)
            slow.pop(s, None)
            s.close()
            closed += 1
            open_slow()
for s in list(slow):
    s.close()
for b, _ in bad_conns:
    b.close()
sys.stderr.write("slowloris: %d slow connections opened (%d closed by the server), %d malformed requests\n"
                 % (opened, closed, bad_sent))
