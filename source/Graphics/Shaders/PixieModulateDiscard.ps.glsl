// The texel times the part's colour; a fully transparent result writes
// nothing at all, so a stencil mask keeps only the part's visible pixels.
uniform sampler2D diffuseTex; // t0

in vec4 v_color;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;

void main()
{
    vec4 c = texture(diffuseTex, v_uv) * v_color;
    if (c.a == 0.0)
        discard;
    o_color = c;
}
