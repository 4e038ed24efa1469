#!/usr/bin/env python3
"""A batch of DANFEs written to disk and to a memory file system, by each queltra-cli
given, in one run: N invoices (distinct keys, from the real test invoices, so every PDF
has its own name), `queltra-cli danfe -j 1 --pdf PASTA` into a folder on the disk and
into one under /dev/shm. Prints seconds, ms per DANFE, the disk's cost over memory and
the PDFs' mean size.

usage: lote_pdf.py [-n N] [--disco PASTA] QUELTRA_CLI...
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def digito(chave43):
    soma = 0
    peso = 2
    for c in reversed(chave43):
        soma += (ord(c) - 48) * peso  # letters of an alphanumeric CNPJ count from "0"
        peso = 2 if peso == 9 else peso + 1
    dv = 11 - soma % 11
    return "0" if dv >= 10 else str(dv)


def gerar(pasta, n):
    modelos = []
    for nome in sorted(glob.glob(os.path.join(ROOT, "tests/data/nfe/*.xml"))):
        with open(nome, "rb") as f:
            texto = f.read()
        m = re.search(rb'Id="NFe(\d{44})"', texto)
        if m:
            modelos.append((texto, m.group(1)))
    for i in range(n):
        texto, chave = modelos[i % len(modelos)]
        # The same state, month, issuer and model; number and code from i.
        nova = chave[:25].decode() + "%09d" % (i % 10**9) + "1" + "%08d" % i
        nova = nova[:43] + digito(nova[:43])
        with open(os.path.join(pasta, "%05d.xml" % i), "wb") as f:
            f.write(texto.replace(chave, nova.encode()))


def rodar(cli, entradas, saida):
    shutil.rmtree(saida, ignore_errors=True)
    os.makedirs(saida)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    inicio = time.monotonic()
    p = subprocess.run([cli, "danfe", "-j", "1", "--pdf", saida, "--"] + entradas, env=env,
                       capture_output=True, text=True)
    tempo = time.monotonic() - inicio
    pdfs = glob.glob(os.path.join(saida, "*.pdf"))
    if p.returncode not in (0, 1) or len(pdfs) < len(entradas) * 0.9:
        raise SystemExit("%s failed (%d, %d PDFs): %s" % (cli, p.returncode, len(pdfs), p.stderr[-2000:]))
    tamanho = sum(os.path.getsize(x) for x in pdfs) / len(pdfs)
    shutil.rmtree(saida, ignore_errors=True)
    return tempo, tamanho, len(pdfs)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("-n", type=int, default=1700)
    ap.add_argument("--disco", default="/var/tmp")
    ap.add_argument("--vezes", type=int, default=3)
    ap.add_argument("clis", nargs="+")
    a = ap.parse_args()
    trabalho = tempfile.mkdtemp(prefix="queltra-lote-", dir=a.disco)
    memoria = tempfile.mkdtemp(prefix="queltra-lote-", dir="/dev/shm")
    try:
        notas = os.path.join(trabalho, "notas")
        os.mkdir(notas)
        gerar(notas, a.n)
        entradas = sorted(glob.glob(os.path.join(notas, "*.xml")))
        print("%-28s %10s %10s %12s %12s %8s %9s" % ("queltra-cli", "disco s", "memória s",
                                                 "ms/DANFE d", "ms/DANFE m", "d/m", "KB/PDF"))
        for cli in a.clis:
            melhores = {}
            for _ in range(a.vezes):
                # Alternated, so both see the same machine.
                for onde, pasta in (("disco", os.path.join(trabalho, "pdf")),
                                    ("memoria", os.path.join(memoria, "pdf"))):
                    tempo, tamanho, feitos = rodar(cli, entradas, pasta)
                    if onde not in melhores or tempo < melhores[onde][0]:
                        melhores[onde] = (tempo, tamanho, feitos)
            d, m = melhores["disco"], melhores["memoria"]
            print("%-28s %10.2f %10.2f %12.2f %12.2f %8.2f %9.1f" % (
                cli[-28:], d[0], m[0], 1000 * d[0] / d[2], 1000 * m[0] / m[2], d[0] / m[0],
                m[1] / 1024))
    finally:
        shutil.rmtree(trabalho, ignore_errors=True)
        shutil.rmtree(memoria, ignore_errors=True)


if __name__ == "__main__":
    main()
