"""Best-of-N seconds for xmlrpc.client dumps and loads of one call document."""
import sys
import time
import xmlrpc.client


def best(rounds, work):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    with open(sys.argv[1], "rb") as f:
        document = f.read()
    rounds = int(sys.argv[2])
    params, method = xmlrpc.client.loads(document)
    write = best(rounds, lambda: xmlrpc.client.dumps(params, method).encode("utf-8"))
    read = best(rounds, lambda: xmlrpc.client.loads(document))
    print(f"{write} {read}")


main()
