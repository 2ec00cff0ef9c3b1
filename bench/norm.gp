\\ SPDX-License-Identifier: MIT
\\ PARI/GP's side of bench/norm-vs-gp and bench/norm-check: the classes of
\\ x^2 - D y^2 = N from qfbsolve with flag 3 (every solution up to the
\\ automorphs of the form, primitive or not), each moved to its class's
\\ member of least y >= 0 (of x and -x with that y, the positive x), in
\\ ascending order of y, then x; and the first solutions of x^2 - D y^2 = 1
\\ as the powers of the fundamental unit.

\\ The fundamental solution of x^2 - D y^2 = 1 as x + y sqrt(D): the unit
\\ of discriminant 4D, squared where its norm is -1.
pellunit(D) =
{
  my(u = quadunit(4 * D));
  if (norm(u) == -1, u^2, u);
}

\\ The member of least |y| among a u^k, then y >= 0, then x > 0.
fundamental(a, u) =
{
  my(b);
  while (1, b = a * conj(u); if (abs(imag(b)) < abs(imag(a)), a = b, break));
  while (1, b = a * u; if (abs(imag(b)) < abs(imag(a)), a = b, break));
  if (imag(a) < 0 || (imag(a) == 0 && real(a) < 0), a = -a);
  foreach ([a * u, a * conj(u)], b,
    if (abs(imag(b)) == imag(a),
      if (imag(b) < 0, b = -b);
      if (real(b) > real(a), a = b)));
  a;
}

\\ The classes of D and N as [x, y] pairs, sorted; [] where there is none.
classes(D, N) =
{
  my(w = quadgen(4 * D), u, found, v);
  if (issquare(D), error("classes: D is a square"));
  u = pellunit(D);
  found = qfbsolve(Qfb(1, 0, -D), N, 3);
  v = vector(#found, i, my(a = fundamental(found[i][1] + found[i][2] * w, u)); [imag(a), real(a)]);
  v = vecsort(v, , 8);
  vector(#v, i, [v[i][2], v[i][1]]);
}

\\ One line per D of the file: D, then the classes of N as x,y pairs.
normtable(file, N) =
{
  my(ds = readvec(file), c);
  for (i = 1, #ds,
    c = classes(ds[i], N);
    print(ds[i], " ", N, " ", c));
}

\\ One line per line of the file "D N": as normtable.
pairtable(file) =
{
  my(pairs = readvec(file), c);
  for (i = 1, #pairs,
    c = classes(pairs[i][1], pairs[i][2]);
    print(pairs[i][1], " ", pairs[i][2], " ", c));
}

\\ The first count solutions of x^2 - D y^2 = 1, x and y each on a line.
unitpowers(D, count) =
{
  my(u = pellunit(D), w = u);
  for (k = 1, count,
    print(real(w));
    print(imag(w));
    w *= u);
}
